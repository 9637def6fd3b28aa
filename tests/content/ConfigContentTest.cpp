// The shipped configuration: every record loads through DataCenter and every reference between
// records (stages, spawn plans, enemies, units, bullets, upgrade chains, unlocks, items, texts)
// names a record that exists and makes sense where it is used.
#include <set>
#include <string>
#include <vector>

#include "ContentTest.h"
#include "engine/core/Core.h"
#include "engine/io/SettingsStore.h"
#include "save/SaveDataCenter.h"

namespace {

using content::RecordIds;

// Lanes are numbered from 0, so 0, 1 and 2 are the valid indexes into a stage's disRoad.
constexpr int kLanes = 3;
// Counts from the front of the roster, so the order of the entries matters as well as their
// number.
constexpr int kFirstOpenLines = 2;
// The guided battles place fighters on lane 1 (positions 4, 6 and 7).
constexpr int kGuidedLane = 1;
// Unit types that strike with their own damage instead of firing bullets.
const std::set<int> kNoBulletTypes = {3, 4, 11, 12, 15, 16};
const std::set<std::string> kBackgrounds = {"10001", "10002", "10003", "10004"};
// Every text key the game shows a notice for.
const char* const kStringKeys[] = {"cooldown", "moneyEnough", "Tips_NoAd"};

// An empty list fails, and so does one bad shape among good ones. Each shape is judged by the
// fields of its own type: a type 1 shape with a large rect but radius 0 is refused, as is any type
// other than 0 and 1.
bool ValidShapes(const std::vector<ColliderShape::sColliderInfo>& shapes) {
  if (shapes.empty()) return false;
  for (const auto& shape : shapes) {
    const bool box = shape.type == 0 && shape.rect.size.width > 0 && shape.rect.size.height > 0;
    const bool circle = shape.type == 1 && shape.radius > 0;
    if (!box && !circle) return false;
  }
  return true;
}

// A disRoad entry of 0 means open. The range is tested first because lanes also come from the
// spawn sets: a lane of 3 or -1 gives false and is never used as an index.
bool LaneOpen(const sStageInfo& stage, int lane) {
  return lane >= 0 && lane < kLanes && stage.disRoad[lane] == 0;
}

// The new player's progress, made by the real save code over an in-memory store.
class ConfigContent : public content::ContentTest {
 protected:
  // The in-memory store has to be installed before the save centre is created over it. Resetting
  // the save centre first keeps progress from an earlier test out of this one.
  void SetUp() override {
    ContentTest::SetUp();
    engine::Core::reset();
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    SaveDataCenter::ResetForTest();
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
  }
  // Takes things down in the opposite order: the save centre goes while its store is still
  // installed, and the base fixture goes last.
  void TearDown() override {
    SaveDataCenter::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    engine::Core::reset();
  }

  // These are upgrade record ids, not unit ids: the tests look them up with GetUnitUpgradeInfo and
  // reach the unit through the record's unitID.
  static std::vector<int> Roster() { return SaveDataCenter::GetInstance()->GetUnit(); }
  // A locked record names no unit (unitID 0 or less); its nextID leads to the record that does.
  static bool Open(const sUnitUpgradeInfo& record) { return record.unitID > 0; }
};

TEST_F(ConfigContent, EveryFileHoldsRecordsThatLoad) {
  EXPECT_GE(Stages().size(), 20u);
  for (const char* file :
       {"Config/UnitConfig.xml", "Config/BulletConfig.xml", "Config/EnemyConfig.xml",
        "Config/SpawnConfig.xml", "Config/UnitUpgradeConfig.xml", "Config/ItemUpgradeConfig.xml"}) {
    const std::vector<int> ids = RecordIds(file);
    EXPECT_FALSE(ids.empty()) << file;
    // The set drops repeats, so ids 1, 2, 2 give a size of 2 against 3 and fail. Lookups go by id,
    // so of two records sharing one only one could be returned.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << file << ": an id twice";
  }
}

// Checks each stage by itself, then two things about the whole campaign: that no spawn plan is
// left over and that closed lanes do occur.
TEST_F(ConfigContent, StagesNameTheirPlanABackgroundOpenLanesAndSaneStarsAndPrizes) {
  const auto stages = Stages();
  std::set<int> usedPlans;
  int closingLater = 0;
  for (size_t i = 0; i < stages.size(); ++i) {
    SCOPED_TRACE("stage index " + std::to_string(i));
    const sStageInfo& stage = *stages[i];
    EXPECT_NE(Data().GetSpawnInfo(stage.spawnID), nullptr) << "spawnID " << stage.spawnID;
    usedPlans.insert(stage.spawnID);
    EXPECT_EQ(kBackgrounds.count(stage.bg), 1u) << "bg " << stage.bg;
    EXPECT_TRUE(LaneOpen(stage, 0) || LaneOpen(stage, 1) || LaneOpen(stage, 2));
    const bool closes = !LaneOpen(stage, 0) || !LaneOpen(stage, 1) || !LaneOpen(stage, 2);
    // Indexes 0 and 1 are the guided stages and do not count. A stage at index 2 with disRoad 0,
    // 1, 0 adds one; the same lanes at index 1 add nothing.
    closingLater += i > 1 && closes ? 1 : 0;
    EXPECT_GT(stage.initMoney, 0);
    EXPECT_LE(stage.starLose1, stage.starLose2);
    // Prizes may stay level but not rise from the first to the third, and the third must be
    // positive, which makes all three positive: 100, 50, 50 passes.
    EXPECT_GE(stage.prize1, stage.prize2);
    EXPECT_GE(stage.prize2, stage.prize3);
    EXPECT_GT(stage.prize3, 0);
  }
  // The loop above shows that each stage has a plan; this is the reverse, that each plan has a
  // stage. Several stages may share one.
  for (int plan : RecordIds("Config/SpawnConfig.xml")) {
    EXPECT_EQ(usedPlans.count(plan), 1u) << "spawn plan " << plan << " belongs to no stage";
  }
  EXPECT_GT(closingLater, 0) << "no stage past the guided ones closes a lane";
}

TEST_F(ConfigContent, SpawnSetsSendKnownEnemiesDownOpenLanesOnly) {
  const auto stages = Stages();
  std::set<int> kinds;
  for (size_t i = 0; i < stages.size(); ++i) {
    const sStageInfo& stage = *stages[i];
    const sSpawnInfo* plan = Data().GetSpawnInfo(stage.spawnID);
    if (plan == nullptr) continue;  // reported by the stage check
    SCOPED_TRACE("stage index " + std::to_string(i) + ", plan " + std::to_string(plan->id));
    EXPECT_FALSE(plan->waves.empty());
    // Starting below zero lets the first wave begin at time 0. From then on times must strictly
    // rise, so two waves at the same time fail.
    float lastTime = -1.0f;
    for (const auto& wave : plan->waves) {
      EXPECT_GT(wave.time, lastTime) << "waves out of order";
      lastTime = wave.time;
      EXPECT_GT(wave.duration, 0.0f);
      EXPECT_FALSE(wave.sets.empty());
      for (const auto& set : wave.sets) {
        // A set without a duration of its own lasts as long as its wave. With a wave of 20, a
        // delay of 5 passes for such a set, but fails for one whose own duration is 4, since it
        // would be over before it began.
        const float length = set.duration > 0 ? set.duration : wave.duration;
        EXPECT_LT(set.delay, length) << "a set that spawns nothing";
        EXPECT_GT(set.time[0], 0.0f);
        EXPECT_LE(set.time[0], set.time[1]);
        EXPECT_FALSE(set.enemyID.empty());
        EXPECT_FALSE(set.posIndex.empty());
        for (int id : set.enemyID) {
          const sEnemyInfo* enemy = Data().GetEnemyInfo(id);
          ASSERT_NE(enemy, nullptr) << "enemy " << id;
          EXPECT_GE(enemy->type, 1);
          EXPECT_LE(enemy->type, 9);
          kinds.insert(enemy->type);
        }
        for (int lane : set.posIndex) EXPECT_TRUE(LaneOpen(stage, lane)) << "lane " << lane;
      }
    }
  }
  // Types outside 1 to 9 have already failed above, so with those checks passing, nine different
  // values mean that every type is used.
  EXPECT_EQ(kinds.size(), 9u) << "every enemy kind walks in some stage";
}

TEST_F(ConfigContent, EnemiesWalkStrikeAndCanBeHit) {
  std::set<int> kinds;
  for (int id : RecordIds("Config/EnemyConfig.xml")) {
    SCOPED_TRACE("enemy " + std::to_string(id));
    const sEnemyInfo* enemy = Data().GetEnemyInfo(id);
    ASSERT_NE(enemy, nullptr);
    kinds.insert(enemy->type);
    EXPECT_GT(enemy->moveSpeed, 0.0f);
    EXPECT_GT(enemy->life, 0.0f);
    EXPECT_GT(enemy->attackTime, 0.0f);
    EXPECT_GT(enemy->attackRate, 0.0f);
    EXPECT_GT(enemy->damage, 0.0f);
    EXPECT_GT(enemy->attackRange.length, 0.0f);
    EXPECT_GT(enemy->money, 0);
    EXPECT_TRUE(ValidShapes(enemy->collider));
  }
  // Unlike the spawn check, this covers all enemy records, including those no stage sends.
  // Comparing whole sets catches a missing type as well as a stray 0 or 10.
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Damage has two sources. Types in kNoBulletTypes need it in their own record and are then done,
// their bulletID unread; all others must name a bullet record that carries it.
TEST_F(ConfigContent, UnitsOfEveryKindFireKnownBulletsOrStrikeThemselves) {
  std::set<int> kinds;
  for (int id : RecordIds("Config/UnitConfig.xml")) {
    SCOPED_TRACE("unit " + std::to_string(id));
    const sUnitInfo* unit = Data().GetUnitInfo(id);
    ASSERT_NE(unit, nullptr);
    kinds.insert(unit->type);
    EXPECT_GT(unit->cost, 0);
    EXPECT_GT(unit->coolDown, 0.0f);
    EXPECT_GT(unit->life, 0.0f);
    EXPECT_GT(unit->attackTime, 0.0f);
    EXPECT_GT(unit->attackRate, 0.0f);
    EXPECT_GT(unit->attackRange.length, 0.0f);
    EXPECT_GE(unit->bulletNum, 0);
    EXPECT_TRUE(ValidShapes(unit->collider));
    if (kNoBulletTypes.count(unit->type) != 0) {
      EXPECT_GT(unit->damage, 0.0f);
      continue;
    }
    const sBulletInfo* bullet = Data().GetBulletInfo(unit->bulletID);
    ASSERT_NE(bullet, nullptr) << "bulletID " << unit->bulletID;
    EXPECT_GT(bullet->speed, 0.0f);
    EXPECT_GT(bullet->damage, 0.0f);
    EXPECT_FALSE(bullet->res.empty());
    EXPECT_FALSE(bullet->explodeRes.empty());
    EXPECT_TRUE(ValidShapes(bullet->collider));
    // Only the rocket kinds fire exploding shots: a body and a blast.
    const bool rocketKind = unit->type == 13 || unit->type == 14;
    // A unit of type 14 needs a bullet of type 2 with two shapes, one of type 5 a bullet of type 1
    // with a single shape.
    EXPECT_EQ(bullet->type, rocketKind ? 2 : 1);
    EXPECT_EQ(bullet->collider.size(), rocketKind ? 2u : 1u);
  }
  std::set<int> all;
  for (int type = 1; type <= 16; ++type) all.insert(type);
  EXPECT_EQ(kinds, all);
}

// Follows a line from its roster entry through every nextID and evolutionID.
TEST_F(ConfigContent, UpgradeChainsLinkKnownRecordsOfOneLine) {
  // This first loop checks each record's own links, including records that no roster line reaches;
  // the walk further down checks that the links join into whole lines.
  for (int id : RecordIds("Config/UnitUpgradeConfig.xml")) {
    SCOPED_TRACE("upgrade " + std::to_string(id));
    const sUnitUpgradeInfo* record = Data().GetUnitUpgradeInfo(id);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->name.empty());
    EXPECT_FALSE(record->desc.empty());
    EXPECT_NE(Data().GetUnitUpgradeInfo(record->initID), nullptr) << "initID " << record->initID;
    // Stays null for a locked record, which has no unit to compare with.
    const sUnitInfo* unit = Open(*record) ? Data().GetUnitInfo(record->unitID) : nullptr;
    if (Open(*record)) {
      ASSERT_NE(unit, nullptr) << "unitID " << record->unitID;
      EXPECT_EQ(record->desc.find('%'), std::string::npos)
          << "a placeholder left: " << record->desc;
      EXPECT_EQ(record->icon, unit->type);
    } else {
      // The way out of a locked record is its nextID, and the check below requires the record it
      // leads to to be open. It cannot evolve while it has no unit.
      EXPECT_GT(record->nextID, 0) << "a locked line that nothing opens";
      EXPECT_EQ(record->evolutionID, 0);
    }
    if (record->nextID > 0) {
      const sUnitUpgradeInfo* next = Data().GetUnitUpgradeInfo(record->nextID);
      ASSERT_NE(next, nullptr) << "nextID " << record->nextID;
      EXPECT_TRUE(Open(*next));
      EXPECT_EQ(next->initID, record->initID);
      EXPECT_EQ(next->level, record->level + 1);
      // Opening a locked line is exempt from these two checks: it needs no price here, and there
      // is no earlier unit whose type the next one could keep.
      if (Open(*record)) {
        EXPECT_GT(record->cost, 0);
        EXPECT_EQ(Data().GetUnitInfo(next->unitID)->type, unit->type) << "a level changes kind";
      }
    }
    if (record->evolutionID > 0) {
      const sUnitUpgradeInfo* evolved = Data().GetUnitUpgradeInfo(record->evolutionID);
      ASSERT_NE(evolved, nullptr) << "evolutionID " << record->evolutionID;
      ASSERT_TRUE(Open(*evolved));
      EXPECT_EQ(evolved->initID, record->initID);
      // Unit types come in pairs, odd for level 1 and the following even number for level 2. An
      // evolution goes from 5 to 6, say, while a step along nextID must keep the type.
      EXPECT_EQ(unit->type % 2, 1) << "only a level-1 kind evolves";
      EXPECT_EQ(Data().GetUnitInfo(evolved->unitID)->type, unit->type + 1);
    }
  }
  for (int entry : Roster()) {
    SCOPED_TRACE("line " + std::to_string(entry));
    std::set<int> seen;
    bool evolves = false;
    // Stops at a record with neither link. A repeated id fails the insert and ends the test,
    // without which a loop in the data would keep this walk running forever.
    for (int id = entry; id > 0;) {
      ASSERT_TRUE(seen.insert(id).second) << "the line loops at " << id;
      const sUnitUpgradeInfo* record = Data().GetUnitUpgradeInfo(id);
      ASSERT_NE(record, nullptr) << id;
      EXPECT_EQ(record->initID, entry);
      evolves = evolves || record->evolutionID > 0;
      // The next level comes before the evolution: a record with nextID 12 and evolutionID 20
      // leads to 12, and 20 is followed only from a record that has no nextID.
      id = record->nextID > 0 ? record->nextID : record->evolutionID;
    }
    EXPECT_TRUE(evolves) << "the line never reaches its level-2 kind";
  }
}

// Splits the roster into open and locked lines by position, then matches the locked ones against
// what the stages unlock.
TEST_F(ConfigContent, TheFirstTwoLinesAreOpenAndStagesUnlockEachOtherLineOnce) {
  const std::vector<int> roster = Roster();
  ASSERT_EQ(roster.size(), 8u);
  std::set<int> locked;
  for (size_t i = 0; i < roster.size(); ++i) {
    const sUnitUpgradeInfo* record = Data().GetUnitUpgradeInfo(roster[i]);
    ASSERT_NE(record, nullptr) << roster[i];
    // Indexes 0 and 1 must be open and 2 to 7 locked; an open line further back fails just as a
    // locked one in front does.
    EXPECT_EQ(Open(*record), static_cast<int>(i) < kFirstOpenLines) << roster[i];
    if (!Open(*record)) locked.insert(roster[i]);
  }
  const auto stages = Stages();
  // A multiset keeps repeats, so a line unlocked by two stages makes the comparison below fail, as
  // does a locked line that no stage unlocks.
  std::multiset<int> unlocked;
  std::vector<size_t> unlockAt;
  for (size_t i = 0; i < stages.size(); ++i) {
    if (stages[i]->unlockUnit <= 0) continue;
    EXPECT_EQ(locked.count(stages[i]->unlockUnit), 1u) << "unlockUnit " << stages[i]->unlockUnit;
    unlocked.insert(stages[i]->unlockUnit);
    unlockAt.push_back(i);
  }
  EXPECT_EQ(unlocked, std::multiset<int>(locked.begin(), locked.end()));
  // Spread over the campaign: never from neighbouring stages, and the last stage is left for
  // playing the full roster.
  for (size_t k = 1; k < unlockAt.size(); ++k) {
    // Unlocks at indexes 3 and 5 pass, at 3 and 4 they fail.
    EXPECT_GE(unlockAt[k] - unlockAt[k - 1], 2u) << "stage index " << unlockAt[k];
  }
  if (!unlockAt.empty()) {
    // With 20 stages the latest unlock allowed is at index 18, as 18 + 1 is below 20 and 19 + 1 is
    // not.
    EXPECT_LT(unlockAt.back() + 1, stages.size());
  }
}

TEST_F(ConfigContent, TheGuidedBattlesCanBePlayedAsTheLessonsExpect) {
  const auto stages = Stages();
  ASSERT_GE(stages.size(), 2u);
  EXPECT_TRUE(LaneOpen(*stages[0], kGuidedLane));
  EXPECT_TRUE(LaneOpen(*stages[1], kGuidedLane));

  // The lesson buys the first two cards with the starting money.
  std::vector<const sUnitInfo*> cards;
  // Entries whose unit cannot be found are left out, so cards 0 and 1 are the first two roster
  // lines only while both of those are open, which the roster test checks.
  for (int entry : Roster()) {
    const sUnitUpgradeInfo* record = Data().GetUnitUpgradeInfo(entry);
    if (record == nullptr) continue;
    if (const sUnitInfo* unit = Data().GetUnitInfo(record->unitID)) cards.push_back(unit);
  }
  ASSERT_GE(cards.size(), static_cast<size_t>(kFirstOpenLines));
  // The money has to cover both cards together: costs of 50 and 100 need at least 150 at the
  // start.
  EXPECT_GE(stages[0]->initMoney, cards[0]->cost + cards[1]->cost);
  // The reload lesson needs a magazine that runs empty, the coin lesson a kill that pays.
  EXPECT_GT(cards[0]->bulletNum, 0);
  const sSpawnInfo* plan = Data().GetSpawnInfo(stages[0]->spawnID);
  ASSERT_NE(plan, nullptr);
  ASSERT_FALSE(plan->waves.empty());
  ASSERT_FALSE(plan->waves[0].sets.empty());
  // Only the first set of the first wave matters to the lesson, and every enemy it lists has to
  // pay. An empty list would pass here; the spawn test refuses it.
  for (int id : plan->waves[0].sets[0].enemyID) {
    const sEnemyInfo* enemy = Data().GetEnemyInfo(id);
    ASSERT_NE(enemy, nullptr);
    EXPECT_GT(enemy->money, 0);
  }
}

TEST_F(ConfigContent, ItemChainsClimbFiveLevelsFromTheNewPlayersIds) {
  const sGlobalData* global = SaveDataCenter::GetInstance()->GetGlobalData(true);
  ASSERT_NE(global, nullptr);
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    float lastStrength = 0.0f;
    int level = 0;
    for (int id = global->itemUpgradeID[item]; id > 0;) {
      const sItemUpgradeInfo* record = Data().GetItemUpgradeInfo(id);
      ASSERT_NE(record, nullptr) << id;
      // Also stops a chain that loops: on reaching a sixth record the level is already 5, and the
      // test ends.
      ASSERT_LT(level, 5) << "more than five levels";
      EXPECT_EQ(record->level, ++level);
      EXPECT_FALSE(record->name.empty());
      EXPECT_FALSE(record->desc.empty());
      // Item 1 is measured by its time, items 0 and 2 by their damage. Whichever it is must grow
      // at every level, starting above 0.
      const float strength = item == 1 ? record->time : record->damage;
      EXPECT_GT(strength, lastStrength);
      lastStrength = strength;
      // Both sides must agree: a cost of 300 with no nextID fails, and so does a free step to a
      // next level. The last record therefore has no price.
      EXPECT_EQ(record->cost > 0, record->nextID > 0) << "a price only for a next level";
      id = record->nextID;
    }
    // With the cap above this means exactly five. A starting id of 0 skips the walk, leaves the
    // level at 0 and fails here.
    EXPECT_EQ(level, 5);
  }
}

// An entry with empty text fails in the same way as a key that is not in the table.
TEST_F(ConfigContent, EveryTextTheGameShowsHasAnEntry) {
  for (const char* key : kStringKeys) EXPECT_FALSE(Data().GetStringResInfo(key).empty()) << key;
}

}  // namespace
