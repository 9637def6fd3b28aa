// A port on 127.0.0.1 that refuses every connection for the whole test run: bound and never
// listening, so nothing else on the machine can take it. Start-up code that asks the remote
// configuration is pointed here, so whatever listens on the shipped port cannot change a test.
#pragma once

#include <string>

#include "support/LoopbackServer.h"

namespace engine::testing {

inline int closedLoopbackPort() {
  static int s_port = 0;
  static const Socket s_socket = bindLoopback(&s_port);
  (void)s_socket;
  return s_port;
}

// The player's flag that points it there, with a trailing space.
inline std::string configPortFlag() {
  return "--config-port " + std::to_string(closedLoopbackPort()) + " ";
}

}  // namespace engine::testing
