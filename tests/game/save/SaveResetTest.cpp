// The player's progress reset: a new player's values, the old ones kept aside until the next.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/SettingsStore.h"
#include "game/save/SaveTestSupport.h"
#include "save/SaveDataCenter.h"

namespace {

using engine::SettingsStore;
using save::testing::Bytes;
using save::testing::EventCounter;
using save::testing::SaveStore;

// Stored() reads its values in this order, so two of its results compare key by key.
constexpr const char* kKeys[] = {SaveDataCenter::kGlobalDataKey, SaveDataCenter::kUnitDataKey,
                                 SaveDataCenter::kStageDataKey};

// An empty suffix reads the live values and kBeforeResetSuffix the copies kept aside. Each call
// goes to the store shared at that moment, so after Restart() it reads the reopened file.
std::vector<Bytes> Stored(const char* suffix) {
  std::vector<Bytes> values;
  for (const char* key : kKeys)
    values.push_back(SettingsStore::shared().getBlob(key + std::string(suffix)));
  return values;
}

TEST(SaveReset, ANewPlayersProgressWithTheOldValuesKeptAsideUntilTheNextReset) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  ASSERT_TRUE(center->RecordWin({2, 3, 500, 1000, 1001}));
  ASSERT_TRUE(center->SaveEnergy(2, 77));
  const std::vector<Bytes> played = Stored("");
  // Created after the win and the energy save, so that only events from the reset are counted.
  EventCounter changed("EVENT_GLOBALDATA_CHANGE");

  ASSERT_TRUE(center->ResetProgress());
  EXPECT_EQ(changed.count, 1);
  // Run on the running centre and again after a restart; the second run shows that the reset
  // reached the file and not just memory.
  const auto expectReset = [&played](SaveDataCenter* seen) {
    EXPECT_EQ(seen->GetMoney(), 0);
    EXPECT_EQ(seen->GetMaxStageIndex(), 0);
    EXPECT_EQ(seen->GetStageStar(2), 0);
    EXPECT_EQ(seen->GetUnit().front(), 1000);
    const sGlobalData* block = seen->GetGlobalData(true);
    EXPECT_EQ(block->itemNum[0], 3);
    // The lives are no progress a reset may refill.
    EXPECT_EQ(block->energyUnitNum, 2);
    EXPECT_EQ(block->refillBeginTime, 77);
    EXPECT_EQ(Stored(SaveDataCenter::kBeforeResetSuffix), played);
  };
  expectReset(center);
  expectReset(store.Restart());

  // The next reset keeps what it replaces: the new player's values.
  center = SaveDataCenter::GetInstance();
  const std::vector<Bytes> fresh = Stored("");
  // If both were equal, the last check would pass even with the first reset's copy still in place.
  ASSERT_NE(fresh, played);
  ASSERT_TRUE(center->ResetProgress());
  EXPECT_EQ(Stored(SaveDataCenter::kBeforeResetSuffix), fresh);
}

TEST(SaveReset, AValueNeverStoredLeavesNoOldCopy) {
  SaveStore store;
  // A leftover copy is planted and the value itself removed. With nothing to keep aside, the reset
  // must delete the leftover, or it would pass for the value just replaced.
  ASSERT_TRUE(SettingsStore::shared().setBlob(
      std::string(SaveDataCenter::kStageDataKey) + SaveDataCenter::kBeforeResetSuffix, {1, 2, 3}));
  ASSERT_TRUE(SettingsStore::shared().remove(SaveDataCenter::kStageDataKey));
  ASSERT_TRUE(SaveDataCenter::GetInstance()->ResetProgress());
  EXPECT_FALSE(SettingsStore::shared().contains(std::string(SaveDataCenter::kStageDataKey) +
                                                SaveDataCenter::kBeforeResetSuffix));
  EXPECT_TRUE(SettingsStore::shared().contains(SaveDataCenter::kStageDataKey));
}

}  // namespace
