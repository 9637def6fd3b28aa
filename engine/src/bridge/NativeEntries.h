// bridge: the C functions that RegisterNatives binds to `static native void <name>(int)` methods.
// A C function carries no state, so a fixed set of them is handed out, one per native method, each
// queueing its own handler for the main thread.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/bridge/JavaBridge.h"

namespace engine {

struct NativeRoute {
  size_t entry = 0;
  uint64_t serial = 0;
};

namespace native_entries {

constexpr size_t kCount = 32;

using Function = void(JNICALL*)(JNIEnv*, jclass, jint);

// Gives the native method (by any key unique to it) its entry point and installs the handler,
// replacing an earlier one. Empty when every entry point is taken.
std::optional<NativeRoute> install(const std::string& key, JavaBridge::IntHandler handler);
// Records that a class is bound to the entry point: it never goes to another method, since Java
// keeps calling it.
void markBound(const NativeRoute& route);
// Removes the handler unless a later install() replaced it; calls already queued are dropped. An
// entry point that was never bound is free again.
void uninstall(const NativeRoute& route);
Function function(const NativeRoute& route);

}  // namespace native_entries
}  // namespace engine
