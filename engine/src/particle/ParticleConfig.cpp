/*
 * Decides whether a set of particle settings can drive an emitter: count, life and rate must be in
 * range and the numbers finite.
 */
#include "engine/particle/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

bool finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool finite(const ParticleRange& r) {
  return finite({r.value, r.variance});
}

bool finite(const ParticleColorRange& c) {
  return finite({c.value.r, c.value.g, c.value.b, c.value.a, c.variance.r, c.variance.g,
                 c.variance.b, c.variance.a});
}

}  // namespace

bool ParticleConfig::isUsable() const {
  // Comparisons with NaN are false, so a NaN life or rate already fails here; infinities are left
  // to finite(). A negative duration passes, since the emitter takes it as endless.
  return totalParticles >= 1 && life.value > 0 && emissionRate >= 0 &&
         finite({emissionRate, duration, gravity.x, gravity.y, positionVariance.x,
                 positionVariance.y}) &&
         finite(life) && finite(speed) && finite(angle) && finite(startSize) && finite(endSize) &&
         finite(startSpin) && finite(endSpin) && finite(startColor) && finite(endColor);
}

}  // namespace engine
