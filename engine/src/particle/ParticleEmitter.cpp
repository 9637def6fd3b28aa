/*
 * Moves, ages and creates particles from per-frame time steps. An update first advances the living
 * particles and closes the gaps left by dead ones, then works out from the total elapsed time how
 * many to add, so room freed in a frame can be filled in that same frame. Stopping ends emission
 * but not the motion of living particles; a reset clears them and restarts the clock.
 */
#include "engine/particle/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Random.h"

namespace engine {
namespace {

// Frame times in float may add up to a hair under round sums; this much of a particle absorbs
// it, so that 30 a second over 50 frames of 0.02 s gives 30.
constexpr double kCountTolerance = 1e-4;

float pick(Random& random, const ParticleRange& range) {
  return range.value + range.variance * random.real(-1, 1);
}

float pickChannel(Random& random, float value, float variance) {
  return std::clamp(value + variance * random.real(-1, 1), 0.0f, 1.0f);
}

Color4F pick(Random& random, const ParticleColorRange& range) {
  return {pickChannel(random, range.value.r, range.variance.r),
          pickChannel(random, range.value.g, range.variance.g),
          pickChannel(random, range.value.b, range.variance.b),
          pickChannel(random, range.value.a, range.variance.a)};
}

Color4F perSecond(const Color4F& from, const Color4F& to, float seconds) {
  return {(to.r - from.r) / seconds, (to.g - from.g) / seconds, (to.b - from.b) / seconds,
          (to.a - from.a) / seconds};
}

void advance(Color4F& color, const Color4F& delta, float dt) {
  color.r += delta.r * dt;
  color.g += delta.g * dt;
  color.b += delta.b * dt;
  color.a += delta.a * dt;
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config) : config_(std::move(config)) {
  // Clamped before the cast below, as a negative count would turn into a huge size. Emission keeps
  // to this count, so push_back() never outgrows the reserved storage.
  config_.totalParticles = std::clamp(config_.totalParticles, 0, ParticleConfig::kMaxParticles);
  particles_.reserve(static_cast<size_t>(config_.totalParticles));
}

void ParticleEmitter::update(float dt, const AffineTransform& frame) {
  if (!(dt > 0)) return;

  size_t kept = 0;
  for (Particle& p : particles_) {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) continue;
    p.velocity += config_.gravity * dt;
    p.position += p.velocity * dt;
    advance(p.color, p.colorDelta, dt);
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.spin += p.spinDelta * dt;
    // The write index never runs ahead of the particle being read, so no unread particle is
    // overwritten and survivors keep their order.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (!active_) return;
  elapsed_ += dt;
  double emittedUntil = elapsed_;
  // An overlong last frame emits up to the end only: rate 10, duration 1 and elapsed 1.2 give 10
  // particles in all, not 12.
  if (config_.duration >= 0 && elapsed_ >= config_.duration) {
    emittedUntil = config_.duration;
    active_ = false;
  }
  // A total since the last reset, so fractions carry over: at rate 10 with steps of 0.25 s it is
  // 2, then 5, which emits 2 and then 3.
  const double due = std::floor(config_.emissionRate * emittedUntil + kCountTolerance);
  // Particles that find no room are dropped rather than owed: a full system does not burst
  // when room frees up.
  const auto room =
      static_cast<double>(config_.totalParticles) - static_cast<double>(particles_.size());
  const double count = std::min(due - countedOut_, room);
  for (int i = 0; i < count; ++i) emit(frame);
  countedOut_ = due;
}

void ParticleEmitter::emit(const AffineTransform& frame) {
  Random& random = Random::shared();
  Particle p;
  p.timeToLive = pick(random, config_.life);
  // Returning here also keeps the divisor of the per-second changes below positive. The skipped
  // particle still counts as emitted.
  if (p.timeToLive <= 0) return;  // a variance wider than the life
  p.position = source_ + Vec2{config_.positionVariance.x * random.real(-1, 1),
                              config_.positionVariance.y * random.real(-1, 1)};
  const float radians = degreesToRadians(pick(random, config_.angle));
  p.velocity = Vec2{std::cos(radians), std::sin(radians)} * pick(random, config_.speed);

  p.size = std::max(0.0f, pick(random, config_.startSize));
  // A change per second that reaches the end size as life runs out: 10 to 4 over 2 s is -3.
  p.sizeDelta = (std::max(0.0f, pick(random, config_.endSize)) - p.size) / p.timeToLive;
  p.spin = pick(random, config_.startSpin);
  p.spinDelta = (pick(random, config_.endSpin) - p.spin) / p.timeToLive;
  p.color = pick(random, config_.startColor);
  p.colorDelta = perSecond(p.color, pick(random, config_.endColor), p.timeToLive);

  p.positionType = config_.positionType;
  p.frame = frame;
  particles_.push_back(p);
}

void ParticleEmitter::reset() {
  particles_.clear();
  elapsed_ = 0;
  // Must go back together with elapsed_; a stale total would exceed the new due count and hold up
  // emission until time caught up.
  countedOut_ = 0;
  active_ = true;
}

void ParticleEmitter::stop() {
  active_ = false;
}

}  // namespace engine
