/*
 * Supplies what the fuzz entries share: one in-memory settings store, installed on first use and
 * emptied at each request, and the cutting of an input into texts.
 */
#include "FuzzTargets.h"

#include "engine/io/SettingsStore.h"

engine::SettingsStore& EmptySettingsStore() {
  static const bool s_inMemory = [] {
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    return true;
  }();
  (void)s_inMemory;
  engine::SettingsStore& store = engine::SettingsStore::shared();
  FUZZ_CHECK(store.removeAll());
  return store;
}

std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size, size_t parts) {
  std::vector<std::string> texts(parts);
  size_t part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      // With `parts` 2, the bytes "a", 0, "b", 0, "c" give "a" and "b".
      if (++part == parts) break;
      continue;
    }
    texts[part] += static_cast<char>(data[i]);
  }
  return texts;
}
