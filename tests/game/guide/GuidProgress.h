// Stored guide progress for the tests of other parts: a player who has finished every lesson,
// so that their battles run without a lesson freezing them.
#pragma once

#include <gtest/gtest.h>

#include "engine/io/SettingsStore.h"

namespace guid_test {

inline void StoreGuidOver() {
  engine::SettingsStore& store = engine::SettingsStore::shared();
  ASSERT_TRUE(store.setInt("firstGame", 1));
  ASSERT_TRUE(store.setInt("guidStep", 3));
  ASSERT_TRUE(store.setBool("guidFlag0", true));
  ASSERT_TRUE(store.setBool("guidFlag1", true));
}

}  // namespace guid_test
