/*
 * Keeps one boolean per enemy kind in the shared settings store, under the prefix and the decimal
 * type, so type 12 uses "MetEnemy12". Nothing is cached here: both functions ask the store.
 */
#include "save/MetKinds.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/io/SettingsStore.h"

namespace {

std::string EnemyKey(int type) {
  return MetKinds::kEnemyKeyPrefix + std::to_string(type);
}

}  // namespace

namespace MetKinds {

void MarkEnemy(int type) {
  engine::SettingsStore& store = engine::SettingsStore::shared();
  const std::string key = EnemyKey(type);
  if (store.getBool(key, false)) return;
  if (!store.setBool(key, true)) {
    engine::logWarning("MetKinds", "settings store: the met enemy kind %d was not stored", type);
  }
}

bool IsEnemyMet(int type) {
  return engine::SettingsStore::shared().getBool(EnemyKey(type), false);
}

}  // namespace MetKinds
