// base: the wall clock. Tests replace its source to make time-dependent code deterministic.
#pragma once

#include <functional>

namespace engine {

class Clock {
 public:
  using Source = std::function<double()>;

  // Seconds since 1970-01-01 00:00 UTC, with the sub-second part as the fraction.
  static double now();
  // Replaces the time source; an empty source restores the system clock.
  static void setSource(Source replacement);
};

}  // namespace engine
