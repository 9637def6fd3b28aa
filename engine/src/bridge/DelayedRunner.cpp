/*
 * Keeps closures sorted by due time while one worker thread sleeps until the earliest is due, runs
 * it and looks again. The mutex guards the waiting closures, the stop flag and the start of the
 * worker. It is released while a closure runs, so that closure may schedule more work.
 */
#include "bridge/DelayedRunner.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// Keeps the sum with now() far from the clock's range.
constexpr double kMaxDelaySeconds = 24 * 60 * 60;

}  // namespace

DelayedRunner::~DelayedRunner() {
  std::multimap<Due, std::function<void()>> dropped;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(pending_);
  }
  wake_.notify_all();
  // Joined without the mutex, which the worker has to take again before it can see stopping_.
  if (worker_.joinable()) worker_.join();
  // `dropped` goes last and unlocked: its closures' captures may own anything.
}

void DelayedRunner::runAfter(double delaySeconds, std::function<void()> task) {
  // For example -2 and NaN become 0, and 100000 is cut to 86400.
  const double seconds = std::isfinite(delaySeconds) && delaySeconds > 0
                             ? std::fmin(delaySeconds, kMaxDelaySeconds)
                             : 0;
  const Due due = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(seconds));
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return;
  if (!worker_.joinable()) worker_ = std::thread(&DelayedRunner::run, this);
  pending_.emplace(due, std::move(task));
  // Needed even when others are waiting: this task may be due before the one the worker sleeps
  // for.
  wake_.notify_one();
}

void DelayedRunner::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = pending_.begin();
    if (std::chrono::steady_clock::now() < first->first) {
      // A wake proves nothing by itself, so the loop checks the stop flag and the earliest entry
      // again.
      wake_.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> task = std::move(first->second);
    pending_.erase(first);
    lock.unlock();
    task();
    task = nullptr;  // its captures go unlocked too
    lock.lock();
  }
}

}  // namespace engine
