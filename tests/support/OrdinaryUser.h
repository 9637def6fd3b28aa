// File access as an ordinary user, for tests of files a player cannot write.
#pragma once

#include <unistd.h>

namespace engine::testing {

// While alive, files are opened with the effective ids of "nobody" when the test runs as root,
// so that modes and owners bind as they do for a player; an ordinary user's run is left as it is.
class OrdinaryUser {
 public:
  OrdinaryUser() : dropped_(geteuid() == 0) {
    if (!dropped_) return;
    static_cast<void>(setegid(kNobody));
    static_cast<void>(seteuid(kNobody));
  }
  ~OrdinaryUser() {
    if (!dropped_) return;
    static_cast<void>(seteuid(0));
    static_cast<void>(setegid(0));
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // True when the ids were really given up (so that a test can say what it checked).
  bool active() const { return !dropped_ || geteuid() == kNobody; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool dropped_;
};

}  // namespace engine::testing
