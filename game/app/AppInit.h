// app: the library's initialisation hook, the one entry the host (the phone's native glue or the
// desktop player) calls when the library starts.
#pragma once

namespace engine {
class Application;
}  // namespace engine

// Writes one debug line naming the hook and, on the first call, creates the process's GameApp.
// Returns that application for the host to drive; it is owned by the library and lives until
// the process ends.
extern "C" __attribute__((visibility("default"))) engine::Application* VarnokAppInit();
// A developer's option for hosts and their tests, called before the application launches: the
// start-up request for the remote configuration goes to 127.0.0.1:`port` (a local server, or a
// closed port, so that a test never depends on what listens on this machine) instead of the
// build's server on its port 3333. False, changing nothing, for a port outside 1 to 65535.
extern "C" __attribute__((visibility("default"))) bool VarnokSetConfigPort(int port);
