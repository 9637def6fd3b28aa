#include "bridge/NativeEntries.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "bridge/Signatures.h"
#include "engine/core/Core.h"

namespace engine::native_entries {
namespace {

struct Entry {
  std::string key;
  JavaBridge::IntHandler handler;
  uint64_t serial = 0;
  // A class was bound to the entry point, which therefore stays the key's.
  bool bound = false;
};

struct Table {
  std::mutex mutex;
  std::array<Entry, kCount> entries;
  uint64_t lastSerial = 0;
};

// Never destroyed: a Java thread may still call in while the process exits.
Table& table() {
  static Table& instance = *new Table;
  return instance;
}

// On a Java thread: only queue the work; the handler is looked up again when it runs, so an
// uninstall in between drops it.
void queue(size_t index, int value) {
  Table& t = table();
  uint64_t serial = 0;
  {
    const std::lock_guard<std::mutex> lock(t.mutex);
    if (!t.entries[index].handler) return;
    serial = t.entries[index].serial;
  }
  Core::instance().postTask([index, serial, value] {
    Table& current = table();
    JavaBridge::IntHandler handler;
    {
      const std::lock_guard<std::mutex> lock(current.mutex);
      if (current.entries[index].serial == serial) handler = current.entries[index].handler;
    }
    if (handler) handler(value);
  });
}

// jboolean is JNI_TRUE (1) or JNI_FALSE (0), which the int carries as it is.
template <typename JniValue>
using Function = void(JNICALL*)(JNIEnv*, jclass, JniValue);

template <size_t kIndex, typename JniValue>
void JNICALL entryPoint(JNIEnv* /*env*/, jclass /*type*/, JniValue value) {
  queue(kIndex, static_cast<int>(value));
}

template <typename JniValue, size_t... kIndices>
constexpr std::array<Function<JniValue>, kCount> makeFunctions(
    std::index_sequence<kIndices...> /*indices*/) {
  return {&entryPoint<kIndices, JniValue>...};
}

template <typename JniValue>
constexpr std::array<Function<JniValue>, kCount> kFunctions =
    makeFunctions<JniValue>(std::make_index_sequence<kCount>());

}  // namespace

std::optional<NativeRoute> install(const std::string& key, JavaBridge::IntHandler handler) {
  Table& t = table();
  const std::lock_guard<std::mutex> lock(t.mutex);
  // The method's own entry point when it has one, else the first free one.
  auto* found = std::find_if(t.entries.begin(), t.entries.end(),
                             [&](const Entry& entry) { return entry.key == key; });
  if (found == t.entries.end()) {
    found = std::find_if(t.entries.begin(), t.entries.end(),
                         [](const Entry& entry) { return entry.key.empty(); });
  }
  if (found == t.entries.end()) return std::nullopt;
  Entry& entry = *found;
  entry.key = key;
  entry.handler = std::move(handler);
  entry.serial = ++t.lastSerial;
  return NativeRoute{static_cast<size_t>(found - t.entries.begin()), entry.serial};
}

void uninstall(const NativeRoute& route) {
  Table& t = table();
  JavaBridge::IntHandler dropped;  // outlives the lock: its captures may own anything
  const std::lock_guard<std::mutex> lock(t.mutex);
  Entry& entry = t.entries[route.entry];
  if (entry.serial != route.serial) return;
  dropped = std::move(entry.handler);
  entry.handler = nullptr;
  entry.serial = ++t.lastSerial;
  if (!entry.bound) entry.key.clear();
}

void markBound(const NativeRoute& route) {
  Table& t = table();
  const std::lock_guard<std::mutex> lock(t.mutex);
  t.entries[route.entry].bound = true;
}

void* function(const NativeRoute& route, const std::string& signature) {
  if (signature == signatures::kVoidInt) {
    return reinterpret_cast<void*>(kFunctions<jint>[route.entry]);
  }
  if (signature == signatures::kVoidBool) {
    return reinterpret_cast<void*>(kFunctions<jboolean>[route.entry]);
  }
  return nullptr;
}

}  // namespace engine::native_entries
