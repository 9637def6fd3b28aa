/*
 * Drives SaveDataCenter through stored values and checks both what its getters return and which
 * bytes lie in SettingsStore under GlobalData, UnitData and StageData. A SaveStore sets up each
 * test; the test then makes progress and restarts, or edits a stored value and opens again, to see
 * what loading makes of it. A stored value is a 32-character digest, a terminator byte and a
 * scrambled payload of 4-byte ints, so the payload begins at offset 33. The instance and the store
 * are shared state, so tests take a new instance pointer after a restart or open.
 */
#include "save/SaveDataCenter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/io/SettingsStore.h"
#include "game/save/SaveTestSupport.h"
#include "save/StoredInt.h"

namespace {

using engine::SettingsStore;
using save::testing::Bytes;
using save::testing::EventCounter;
using save::testing::Ints;
using save::testing::SaveStore;
using save::testing::Sealed;
using save::testing::StoredPayload;

const std::vector<int> kNewRoster = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

// Gold, a roster change and stars, so that a reset of one key shows against the others.
void MakeProgress(SaveDataCenter* center) {
  // Passing false rebuilds the working copy from the stored block, so the edit starts from saved
  // values; nothing is stored until SaveGlobalData takes the block.
  sGlobalData* block = center->GetGlobalData(false);
  block->money = 777;
  ASSERT_TRUE(center->SaveGlobalData(block));
  EXPECT_TRUE(center->ReplaceUnit(2000, 2001));
  EXPECT_TRUE(center->SetStageStar(0, 3));
  EXPECT_TRUE(center->SetStageStar(4, 2));
}

// Each flag tells whether that key kept what MakeProgress stored; false expects the new-player
// value instead. An item count of 3 is the same in both states, so it is checked without a flag.
void ExpectProgress(SaveDataCenter* center, bool global, bool units, bool stars) {
  EXPECT_EQ(center->GetMoney(), global ? 777 : 0);
  EXPECT_EQ(center->GetGlobalData(true)->itemNum[2], 3);
  EXPECT_EQ(center->GetUnit()[1], units ? 2001 : 2000);
  EXPECT_EQ(center->GetUnit().size(), 8u);
  EXPECT_EQ(center->GetStageStar(0), stars ? 3 : 0);
  EXPECT_EQ(center->GetStageStar(4), stars ? 2 : 0);
}

TEST(SaveDataCenter, FirstStartStoresANewPlayerByteForByte) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  const Bytes global = Ints({1, 0, 3, 3, 3, 1000, 2000, 3000, 0, 0, 0});
  EXPECT_EQ(SettingsStore::shared().getBlob("GlobalData"),
            Sealed(global, "05cd849da5aaa97ace1cdacd2df01568"));
  // 33 bytes of digest and terminator plus 11 ints of 4 bytes make 77.
  EXPECT_EQ(SettingsStore::shared().getBlob("GlobalData").size(), 77u);
  EXPECT_EQ(SettingsStore::shared().getBlob("UnitData"),
            Sealed(Ints({8, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}),
                   "2603ec2c5d7bab3a15a10df771ee7f4e"));
  // A new player has no stars, and the key appears only with the first star stored.
  EXPECT_FALSE(SettingsStore::shared().contains("StageData"));

  const sGlobalData* block = center->GetGlobalData(true);
  const stored::GlobalDataBytes blockBytes = stored::EncodeGlobalData(*block);
  EXPECT_EQ(Bytes(blockBytes.begin(), blockBytes.end()), global);
  EXPECT_EQ(center->GetUnit(), kNewRoster);
  EXPECT_EQ(center->GetSelStageIndex(), 0);
}

TEST(SaveDataCenter, ProgressSurvivesARestart) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  MakeProgress(center);
  EXPECT_TRUE(center->SetMaxStageIndex(5));
  center->SetSelStageIndex(3);

  center = store.Restart();
  ExpectProgress(center, true, true, true);
  EXPECT_EQ(center->GetMaxStageIndex(), 5);
  EXPECT_EQ(center->GetSelStageIndex(), 0) << "the selected stage is never stored";
  EXPECT_NE(center->GetGlobalData(false), nullptr);
}

TEST(SaveDataCenter, AnyFlippedUnitDataByteResetsOnlyTheRoster) {
  SaveStore store;
  MakeProgress(SaveDataCenter::GetInstance());
  const Bytes good = SettingsStore::shared().getBlob("UnitData");
  // The roster payload is a count and 8 ids, 36 bytes, so the loop runs from offset 33 to 68. Each
  // round starts again from the good value, because the round before has reset the roster.
  for (size_t at = 33; at < good.size(); ++at) {
    Bytes bad = good;
    bad[at] ^= 0x01;
    store.Edit("UnitData", bad);
    SaveDataCenter* center = store.Open();
    ExpectProgress(center, true, false, true);
    EXPECT_EQ(center->GetUnit(), kNewRoster) << at;
    EXPECT_EQ(StoredPayload("UnitData"), Ints({8, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}));
    // Each damage is kept under a key of its own; the first one stays where it was.
    const std::string side =
        at == 33 ? "UnitData.damaged" : "UnitData.damaged-" + std::to_string(at - 32);
    // Offset 33 uses the plain name, 34 gives UnitData.damaged-2 and 68 gives UnitData.damaged-36.
    EXPECT_EQ(SettingsStore::shared().getBlob(side), bad) << at;
  }
  EXPECT_EQ(SettingsStore::shared().getBlob("UnitData.damaged")[33], good[33] ^ 0x01);
}

TEST(SaveDataCenter, DamagedValuesResetTheirKeyAlone) {
  const Bytes global = Ints({1, 777, 3, 3, 3, 1000, 2000, 3000, 0, 0, 0});
  const Bytes version2 = Ints({2, 777, 3, 3, 3, 1000, 2000, 3000, 0, 0, 0});
  Bytes wrongDigest = Sealed(Ints({1, 5}));
  // Swaps in another valid hex digit, so the value still looks like a digest and only the
  // comparison with the payload can refuse it.
  wrongDigest[0] = wrongDigest[0] == 'a' ? 'b' : 'a';
  Bytes noTerminator = Sealed(Ints({1, 5}));
  // Digest and payload still agree here, which leaves the byte between them as the only thing
  // wrong.
  noTerminator[32] = '0';
  // The payload is 2019 bytes and the whole value 2052, four more than the 2048 a value may take.
  Bytes oversized = Sealed(Bytes(2048 - 33 + 4, 0));
  const Bytes tooManyIds = [] {
    // 503 ids after their count take 2016 bytes, and with the 33 in front 2049, one over the
    // limit. The count itself is truthful, so size alone must refuse it.
    Bytes ids = Ints({503});
    ids.resize(4 + 503 * 4);
    return Sealed(ids);
  }();
  // Besides bad digests and sizes, the cases hold well-sealed payloads whose content breaks a
  // rule. For the roster, {5, 1001, 2001} promises five ids and holds two, {-1} has a negative
  // count, {1, 1001, 2001} holds an id too many, and an empty payload lacks even the count. For
  // the stars, {2, 0, 3} promises two pairs and holds one, {1, 0, 4} goes above three stars, and
  // {1, -1, 2} names a negative stage.
  const struct {
    const char* key;
    Bytes value;
  } cases[] = {
      {"GlobalData", Bytes(20, 'a')},
      {"GlobalData", Sealed(version2)},
      {"GlobalData", Sealed(Bytes(global.begin(), global.end() - 4))},
      {"GlobalData", Sealed(global, std::string(32, '0'))},
      {"UnitData", Bytes(32, '0')},
      {"UnitData", Sealed(Ints({5, 1001, 2001}))},
      {"UnitData", Sealed(Ints({-1}))},
      {"UnitData", Sealed(Ints({1, 1001, 2001}))},
      {"UnitData", Sealed({})},
      {"UnitData", wrongDigest},
      {"UnitData", noTerminator},
      {"UnitData", tooManyIds},
      {"StageData", oversized},
      {"StageData", Sealed(Ints({2, 0, 3}))},
      {"StageData", Sealed(Ints({1, 0, 4}))},
      {"StageData", Sealed(Ints({1, -1, 2}))},
      {"StageData", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.value.size()) + " bytes");
    // A fresh store for each case keeps the damaged copy under the plain .damaged name, with no
    // number added for an earlier one.
    SaveStore store;
    MakeProgress(SaveDataCenter::GetInstance());
    store.Edit(c.key, c.value);
    SaveDataCenter* center = store.Open();
    const std::string key = c.key;
    ExpectProgress(center, key != "GlobalData", key != "UnitData", key != "StageData");
    if (key == "GlobalData") {
      EXPECT_EQ(StoredPayload("GlobalData"), Ints({1, 0, 3, 3, 3, 1000, 2000, 3000, 0, 0, 0}));
    }
    // Unlike the other two keys, a refused star table is not replaced on loading: it reads as no
    // stars while its bytes stay in place.
    if (key == "StageData") {
      EXPECT_EQ(SettingsStore::shared().getBlob("StageData"), c.value) << "kept until next save";
    }
    // A failing value is kept aside for recovery by hand; an empty one holds nothing to keep.
    EXPECT_EQ(SettingsStore::shared().getBlob(key + ".damaged"), c.value);
    // An absent key also reads as an empty blob, so for the empty case only contains shows that no
    // side key was written.
    EXPECT_EQ(SettingsStore::shared().contains(key + ".damaged"), !c.value.empty());
  }
}

TEST(SaveDataCenter, StarsOnlyRiseAndAreStoredInStageOrder) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  EXPECT_EQ(center->GetStageStar(3), 0);
  EXPECT_TRUE(center->SetStageStar(3, 2));
  const Bytes stored = SettingsStore::shared().getBlob("StageData");
  // True means that nothing failed, not that something changed: fewer stars than before are
  // skipped and still count as success.
  EXPECT_TRUE(center->SetStageStar(3, 1));
  EXPECT_EQ(center->GetStageStar(3), 2);
  EXPECT_EQ(SettingsStore::shared().getBlob("StageData"), stored)
      << "a worse result stores nothing";
  EXPECT_TRUE(center->SetStageStar(3, 3));
  EXPECT_EQ(center->GetStageStar(3), 3);
  // A negative stage, zero stars and more than three stars are ignored in the same way, returning
  // true and leaving the stage without stars.
  for (const auto& [stage, stars] : {std::pair{-1, 2}, std::pair{6, 0}, std::pair{6, 4}}) {
    EXPECT_TRUE(center->SetStageStar(stage, stars));
    EXPECT_EQ(center->GetStageStar(stage), 0) << stage << " " << stars;
  }

  EXPECT_TRUE(center->SetStageStar(5, 1));
  EXPECT_TRUE(center->SetStageStar(0, 2));
  EXPECT_TRUE(center->SetStageStar(2, 3));
  // The payload is the number of stages, then a stage and its stars in turn. The stages were set
  // in the order 3, 5, 0, 2 and are stored as 0, 2, 3, 5.
  EXPECT_EQ(StoredPayload("StageData"), Ints({4, 0, 2, 2, 3, 3, 3, 5, 1}));
}

TEST(SaveDataCenter, StarsBeyondTheValueSizeAreRefusedWithoutLosingTheRest) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  for (int stage = 0; stage < SaveDataCenter::kMaxStageCount; ++stage)
    EXPECT_TRUE(center->SetStageStar(stage, 1));
  // 33 bytes in front, a 4-byte count and 251 pairs of 8 bytes make 2045; one more pair would need
  // 2053 and pass the limit of 2048.
  EXPECT_EQ(SettingsStore::shared().getBlob("StageData").size(), 2045u);
  EXPECT_TRUE(center->SetStageStar(SaveDataCenter::kMaxStageCount, 1));
  EXPECT_EQ(center->GetStageStar(SaveDataCenter::kMaxStageCount), 0);
  EXPECT_TRUE(center->SetStageStar(0, 3));
  EXPECT_TRUE(center->SaveStageData());

  center = store.Restart();
  EXPECT_EQ(center->GetStageStar(SaveDataCenter::kMaxStageCount - 1), 1);
  EXPECT_EQ(center->GetStageStar(SaveDataCenter::kMaxStageCount), 0);
  EXPECT_EQ(center->GetStageStar(0), 3) << "a refused stage must not block later results";
}

TEST(SaveDataCenter, ReplaceUnitChangesTheFirstMatchAndTellsItsPosition) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  EventCounter replaced("replaceUnit");

  const Bytes before = SettingsStore::shared().getBlob("UnitData");
  EXPECT_TRUE(center->ReplaceUnit(1234, 1235));
  EXPECT_EQ(replaced.count, 0);
  EXPECT_EQ(SettingsStore::shared().getBlob("UnitData"), before);

  EXPECT_TRUE(center->ReplaceUnit(3000, 3001));
  EXPECT_EQ(replaced.count, 1);
  EXPECT_EQ(replaced.last, 2);
  EXPECT_EQ(center->GetUnit()[2], 3001);

  // This leaves 2000 in both slot 0 and slot 1, so the next call has two candidates and must take
  // slot 0.
  EXPECT_TRUE(center->ReplaceUnit(1000, 2000));
  EXPECT_TRUE(center->ReplaceUnit(2000, 2001));
  EXPECT_EQ(replaced.last, 0) << "only the first of two equal entries";
  EXPECT_EQ(center->GetUnit()[0], 2001);
  EXPECT_EQ(center->GetUnit()[1], 2000);
  EXPECT_EQ(store.Restart()->GetUnit(),
            (std::vector<int>{2001, 2000, 3001, 4000, 5000, 6000, 7000, 8000}));
}

TEST(SaveDataCenter, GlobalDataSavesFireTheirEventAndNeverLowerTheStage) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  EventCounter changed("EVENT_GLOBALDATA_CHANGE");

  EXPECT_TRUE(center->SetMaxStageIndex(4));
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(changed.last, 0);
  const Bytes stored = SettingsStore::shared().getBlob("GlobalData");
  // A lower stage is skipped before anything is written, so neither the stored bytes nor the event
  // count move.
  EXPECT_TRUE(center->SetMaxStageIndex(2));
  EXPECT_EQ(center->GetMaxStageIndex(), 4);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(SettingsStore::shared().getBlob("GlobalData"), stored);

  // An edit of the working copy that is never saved is dropped by the next call with false.
  center->GetGlobalData(true)->money = 50;
  EXPECT_EQ(center->GetGlobalData(false)->money, 0) << "rebuilt from the stored block";
  EXPECT_FALSE(center->SaveGlobalData(nullptr));
  EXPECT_EQ(changed.count, 1);
}

TEST(SaveDataCenter, HasNoStoredBlockBeforeCreate) {
  SaveStore store;
  // Drops the instance that the store set up, so the next GetInstance gives one on which Create
  // has not run.
  SaveDataCenter::ResetForTest();
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  EXPECT_EQ(center->GetGlobalData(false), nullptr);
  EXPECT_EQ(center->GetGlobalData(true)->version, 1);
  EXPECT_TRUE(center->GetUnit().empty());
  // The first save builds the stored block, which is why asking with false stops returning null
  // below.
  EXPECT_TRUE(center->SetMaxStageIndex(1));
  EXPECT_EQ(center->GetMaxStageIndex(), 1);
  EXPECT_NE(center->GetGlobalData(false), nullptr);
}

// The stored values in tests/fixtures/save/ were written by the game on x86-64 for the progress
// MakeGoldenProgress makes, scrambled with the development save key.
constexpr uint8_t kGoldenSaveKey[] = {0xC4, 0x19, 0x7B, 0x2D};
constexpr const char* kSaveKeys[] = {"GlobalData", "UnitData", "StageData"};

// A golden value as this build stores it: the payload scrambled with this build's key instead.
Bytes GoldenValue(const char* key) {
  std::ifstream file(std::string(VARNOK_TEST_FIXTURES) + "/save/" + key + ".bin", std::ios::binary);
  Bytes value{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_GT(value.size(), 33u) << key;
  // EXPECT_GT reports but does not stop, and size() - 33 is unsigned: for a shorter file it would
  // wrap round to a huge length.
  if (value.size() <= 33) return value;
  // XOR undoes itself, so the first pass removes the fixture's key and the second applies this
  // build's. The 33 bytes in front are not scrambled and stay as they are.
  XorCrypt(kGoldenSaveKey, sizeof kGoldenSaveKey, value.data() + 33, value.size() - 33);
  XorCrypt(build::kSaveKey.data(), build::kSaveKey.size(), value.data() + 33, value.size() - 33);
  return value;
}

// Every field away from its new-player value, with values that fill more than one byte.
void MakeGoldenProgress(SaveDataCenter* center) {
  sGlobalData* block = center->GetGlobalData(false);
  // 123456789 is 0x075BCD15, four different bytes, so a change of byte order would show in the
  // stored value.
  block->money = 123456789;
  block->itemNum[0] = 2;
  block->itemNum[1] = 0;
  block->itemNum[2] = 517;
  block->itemUpgradeID[0] = 1002;
  block->itemUpgradeID[1] = 2001;
  block->itemUpgradeID[2] = 3003;
  block->maxStageIndex = 11;
  block->energyUnitNum = 4;
  block->refillBeginTime = 1798000000;
  ASSERT_TRUE(center->SaveGlobalData(block));
  EXPECT_TRUE(center->ReplaceUnit(3000, 3002));
  EXPECT_TRUE(center->ReplaceUnit(8000, 8001));
  EXPECT_TRUE(center->SetStageStar(0, 3));
  EXPECT_TRUE(center->SetStageStar(7, 1));
  EXPECT_TRUE(center->SetStageStar(300, 2));
}

TEST(SaveDataCenter, StoresTheGoldenValuesByteForByte) {
  SaveStore store;
  MakeGoldenProgress(SaveDataCenter::GetInstance());
  for (const char* key : kSaveKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(SettingsStore::shared().getBlob(key), GoldenValue(key));
  }
}

TEST(SaveDataCenter, ReadsTheGoldenValues) {
  SaveStore store;
  // All three values must be in place before Open, which is what loads them. Reading is tested
  // apart from writing, so a mistake made alike in both cannot cancel out.
  for (const char* key : kSaveKeys) store.Edit(key, GoldenValue(key));
  SaveDataCenter* center = store.Open();
  const sGlobalData* block = center->GetGlobalData(true);
  EXPECT_EQ(block->version, 1);
  EXPECT_EQ(center->GetMoney(), 123456789);
  EXPECT_EQ(std::vector<int>(std::begin(block->itemNum), std::end(block->itemNum)),
            (std::vector<int>{2, 0, 517}));
  EXPECT_EQ(std::vector<int>(std::begin(block->itemUpgradeID), std::end(block->itemUpgradeID)),
            (std::vector<int>{1002, 2001, 3003}));
  EXPECT_EQ(center->GetMaxStageIndex(), 11);
  EXPECT_EQ(block->energyUnitNum, 4);
  EXPECT_EQ(block->refillBeginTime, 1798000000);
  EXPECT_EQ(center->GetUnit(), (std::vector<int>{1000, 2000, 3002, 4000, 5000, 6000, 7000, 8001}));
  EXPECT_EQ(center->GetStageStar(0), 3);
  EXPECT_EQ(center->GetStageStar(7), 1);
  EXPECT_EQ(center->GetStageStar(300), 2);
  EXPECT_EQ(center->GetStageStar(1), 0);
  for (const char* key : kSaveKeys) {
    // Loading intact values must not rewrite, reset or upgrade them.
    EXPECT_EQ(SettingsStore::shared().getBlob(key), GoldenValue(key)) << key << " left as it was";
  }
}

}  // namespace
