// bridge: the C functions that RegisterNatives binds to `static native void <name>(int)` and
// `(boolean)` methods. A C function carries no state, so a fixed set of entry points is handed out,
// one per native method, each queueing its own handler for the main thread; each entry point has
// one C function per argument type, and the signature a method is bound with picks one.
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

// Gives the native method (by any key unique to it) its entry point and installs the handler,
// replacing an earlier one. Empty when every entry point is taken. The handler gets a boolean as 0
// or 1.
std::optional<NativeRoute> install(const std::string& key, JavaBridge::IntHandler handler);
// Records that a class is bound to the entry point: it never goes to another method, since Java
// keeps calling it.
void markBound(const NativeRoute& route);
// Removes the handler unless a later install() replaced it; calls already queued are dropped. An
// entry point that was never bound is free again.
void uninstall(const NativeRoute& route);
// The C function to bind for `signature` ("(I)V" or "(Z)V"); null for any other.
void* function(const NativeRoute& route, const std::string& signature);

}  // namespace native_entries
}  // namespace engine
