// base: the shared random generator. Seed it for repeatable runs and tests.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // The process-wide generator that game code and effects draw from.
  static Random& shared();

  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void seed(uint32_t value) { engine_.seed(value); }

  // A real in [min, max); min when the range is empty.
  float real(float min, float max);
  // An int in [min, max], both ends included; min when max < min.
  int integer(int min, int max);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
