// Another process that holds the write lock of a settings database, as a second running copy
// of the game would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/io/SettingsStore.h"

namespace engine::testing {

// Forks at once, before the test opens the file itself: a child must not inherit SQLite's
// bookkeeping of a file the parent has open. The child takes the lock on hold() and keeps it
// until release() or destruction.
class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    if (pipe(toChild_) != 0 || pipe(fromChild_) != 0) return;
    child_ = fork();
    if (child_ != 0) {
      close(toChild_[0]);
      close(fromChild_[1]);
      return;
    }
    close(toChild_[1]);
    close(fromChild_[0]);
    char command = 0;
    if (read(toChild_[0], &command, 1) != 1) _exit(0);
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    const bool usable = store->keeping() == SettingsKeeping::File;
    // The transaction holds the write lock while its body waits for the parent to let go.
    static_cast<void>(store->transaction([this, usable] {
      const char answer = usable ? '1' : '0';
      if (write(fromChild_[1], &answer, 1) != 1) return false;
      char ignored = 0;
      static_cast<void>(read(toChild_[0], &ignored, 1));
      return false;
    }));
    _exit(0);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // True once the child holds the lock.
  bool hold() {
    if (child_ <= 0 || write(toChild_[1], "h", 1) != 1) return false;
    char answer = 0;
    return read(fromChild_[0], &answer, 1) == 1 && answer == '1';
  }
  void release() {
    if (child_ <= 0) return;
    close(toChild_[1]);
    close(fromChild_[0]);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
  }

 private:
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t child_ = -1;
};

}  // namespace engine::testing
