// particle: ParticleEmitter, the simulation behind a particle system: emission over time and
// the motion, growth, spin and colour of each particle. Plain data, no drawing, no scene.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/particle/Particle.h"
#include "engine/particle/ParticleConfig.h"

namespace engine {

class ParticleEmitter {
 public:
  // The configuration should be usable (ParticleConfig::isUsable); the capacity is cut down to
  // ParticleConfig::kMaxParticles. Starts active with nothing emitted.
  explicit ParticleEmitter(ParticleConfig config);

  // One step of dt seconds: ages and moves the live particles, retires the dead, then emits
  // rate x dt new ones (the fraction carries over) while active and below capacity. New
  // particles are emitted in `frame` (see Particle); random picks come from Random::shared().
  void update(float dt, const AffineTransform& frame);

  // Starts emission again from zero; live particles vanish.
  void reset();
  // Ends emission; live particles play out their lives.
  void stop();
  // False once the duration has run out or after stop().
  bool isActive() const { return active_; }
  // Inactive and no particle left.
  bool isFinished() const { return !active_ && particles_.empty(); }

  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }
  // Seconds of emission since the start or the last reset.
  double elapsed() const { return elapsed_; }

  // The emission point in the system's space, before the position variance.
  Vec2 sourcePosition() const { return source_; }
  void setSourcePosition(Vec2 source) { source_ = source; }
  // Applies to particles emitted from now on; live ones keep the type they were emitted with.
  ParticlePositionType positionType() const { return config_.positionType; }
  void setPositionType(ParticlePositionType type) { config_.positionType = type; }

  const ParticleConfig& config() const { return config_; }

 private:
  void emit(const AffineTransform& frame);

  ParticleConfig config_;
  std::vector<Particle> particles_;
  Vec2 source_;
  // Double: frame times add up over minutes of emission.
  double elapsed_ = 0;
  double countedOut_ = 0;  // particles emitted or dropped since the start
  bool active_ = true;
};

}  // namespace engine
