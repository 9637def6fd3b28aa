// desktop: the player's lock on its data directory, so that one copy at a time plays there.
#pragma once

#include <string>

namespace varnok {

// An exclusive lock on "<dir>/varnok.lock", taken without waiting and held until destruction;
// the system drops it when the process ends, however it ends.
class DataDirLock {
 public:
  enum class State {
    Held,
    // Another process holds it: another copy of the player is running there.
    Busy,
    // The lock file cannot be made (a read-only directory, where nothing is written anyway).
    Unavailable,
  };

  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace varnok
