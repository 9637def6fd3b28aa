// The calling thread's CPU time: what a frame costs, without the time other processes on the
// machine take the core away from it.
#pragma once

#include <ctime>

namespace bench {

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench
