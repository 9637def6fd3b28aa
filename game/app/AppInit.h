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
