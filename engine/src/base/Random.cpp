/*
 * Draws random floats below max and integers up to and including max, falling back to min when the
 * range is empty.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
  static Random generator;
  return generator;
}

float Random::real(float min, float max) {
  // Written as a negation so that a NaN bound gives min too.
  if (!(max > min)) return min;
  std::uniform_real_distribution<float> distribution(min, max);
  const float value = distribution(engine_);
  return value < max ? value : min;  // the distribution may round up to max
}

int Random::integer(int min, int max) {
  if (max < min) return min;
  std::uniform_int_distribution<int> distribution(min, max);
  return distribution(engine_);
}

}  // namespace engine
