// desktop: StopSignals, SIGINT and SIGTERM as a request to end the run after the current frame,
// so that the run closes its settings and writes its screenshot as at a normal end.
#pragma once

#include <csignal>

namespace varnok {

// One at a time. A second signal after the first takes the default action (ends the process at
// once), for a run that no longer reaches the end of its frame.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // True once either signal has arrived.
  static bool requested();

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace varnok
