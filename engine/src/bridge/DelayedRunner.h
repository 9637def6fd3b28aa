// bridge: one worker thread that runs closures once their delay has passed, in the order due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

class DelayedRunner {
 public:
  DelayedRunner() = default;
  // Drops what is still waiting and joins the worker; a closure already running finishes first.
  ~DelayedRunner();
  DelayedRunner(const DelayedRunner&) = delete;
  DelayedRunner& operator=(const DelayedRunner&) = delete;

  // Runs `task` on the worker after `delaySeconds` (negative or not finite counts as 0). The
  // worker starts with the first call. Safe from any thread, the worker's own included.
  void runAfter(double delaySeconds, std::function<void()> task);

 private:
  using Due = std::chrono::steady_clock::time_point;

  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  // Equal times keep the order of the calls.
  std::multimap<Due, std::function<void()>> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
