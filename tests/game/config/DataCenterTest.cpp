/*
 * Checks how the game's XML config files become DataCenter records. A test usually points the
 * shared file reader at one folder through a ConfigFolder, runs Create, Refresh or a single
 * loader, and then looks records up by id. The search paths and the store are both shared state,
 * so a ConfigFolder resets them when it starts and again when it goes. Other tests write their own
 * files into a temporary folder, or call ParseCollider directly without loading anything.
 */
#include "config/DataCenter.h"

#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/io/FileReader.h"
#include "support/TestFolder.h"

namespace {

using Shape = ColliderShape::sColliderInfo;

// The result is the parent of a "Config" folder, because the loaders ask for names such as
// "Config/UnitConfig.xml" below the search path.
std::string Fixture(const std::string& folder) {
  return std::string(VARNOK_TEST_FIXTURES) + "/config/" + folder;
}

// Points the file reader at one folder and gives a fresh store; undone when it goes.
class ConfigFolder {
 public:
  explicit ConfigFolder(const std::string& path) {
    engine::FileReader::shared().setSearchPaths({path});
    DataCenter::ResetForTest();
  }
  // Clears the search paths for the whole process, so two of these must not overlap: the first to
  // go would take the paths away from the other.
  ~ConfigFolder() {
    DataCenter::ResetForTest();
    engine::FileReader::shared().setSearchPaths({});
  }
  // A copy's destructor would reset the store and the paths while the original is still in use.
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;

  // Asks for the instance on each use instead of keeping a pointer, so nothing stale is held
  // across a ResetForTest.
  DataCenter* operator->() const { return DataCenter::GetInstance(); }
};

void ExpectBox(const Shape& shape, float x, float y, float w, float h) {
  EXPECT_EQ(shape.type, 0);
  EXPECT_EQ(shape.rect, engine::Rect(x, y, w, h));
}

// The arguments follow the order of the config text, radius first: "circle,20,0,60" is a radius of
// 20 around (0, 60).
void ExpectCircle(const Shape& shape, float radius, float x, float y) {
  EXPECT_EQ(shape.type, 1);
  EXPECT_EQ(shape.radius, radius);
  EXPECT_EQ(shape.pos, engine::Vec2(x, y));
}

TEST(DataCenter, CreateReadsEveryFileIntoItsRecords) {
  ConfigFolder config(Fixture("complete"));
  ASSERT_TRUE(config->Create());

  EXPECT_EQ(config->GetStringResInfo("Tips_NoAd"), "No video & no prize");
  const sStageInfo* stage = config->GetStageInfo(0);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->bg, "bg_desert");
  EXPECT_EQ(stage->spawnID, 1);
  EXPECT_EQ(stage->initMoney, 150);
  EXPECT_EQ(stage->starLose2, 2);
  EXPECT_EQ(stage->prize3, 100);
  EXPECT_EQ(stage->unlockUnit, 2000);
  EXPECT_EQ(stage->disRoad, (std::array<int, 3>{1, 0, 1}));
  ASSERT_NE(config->GetStageInfo(1), nullptr);
  EXPECT_EQ(config->GetStageInfo(1)->bg, "bg_forest");
  // The fixture's stages are 0 and 1, so -1 and 2 are the nearest ids on either side; both must
  // give null.
  EXPECT_EQ(config->GetStageInfo(-1), nullptr);
  EXPECT_EQ(config->GetStageInfo(2), nullptr);

  const sUnitInfo* gun = config->GetUnitInfo(1);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->type, 1);
  EXPECT_EQ(gun->coolDown, 2.5f);
  EXPECT_EQ(gun->cost, 50);
  EXPECT_EQ(gun->attackRate, 1.5f);
  EXPECT_EQ(gun->bulletNum, 6);
  EXPECT_EQ(gun->attackRange.x, 10);
  EXPECT_EQ(gun->attackRange.y, 40);
  EXPECT_EQ(gun->attackRange.length, 300);
  EXPECT_EQ(gun->reloadPos, engine::Vec2(0, 90));
  // The count is asserted, not just expected, because the next lines index into the vector.
  ASSERT_EQ(gun->collider.size(), 2u);
  ExpectBox(gun->collider[0], -30, 0, 60, 120);
  ExpectCircle(gun->collider[1], 20, 0, 60);
  EXPECT_EQ(config->GetUnitInfo(2)->attackRate, 1.0f) << "a unit's attack plays at 1.0 by default";
  EXPECT_EQ(config->GetUnitInfo(3), nullptr);

  const sEnemyInfo* enemy = config->GetEnemyInfo(1);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->attackRate, 0.0f) << "an enemy's has no such default";
  EXPECT_EQ(enemy->moveSpeed, 20);
  EXPECT_EQ(enemy->money, 15);
  EXPECT_EQ(enemy->attackRange.x, -10);
  ASSERT_EQ(enemy->collider.size(), 1u);

  const sBulletInfo* bullet = config->GetBulletInfo(1);
  ASSERT_NE(bullet, nullptr);
  // 12.7 has no exact binary form, so this holds only if the loader ends at the same float as the
  // literal.
  EXPECT_EQ(bullet->damage, 12.7f);
  EXPECT_EQ(bullet->res, "bullet_gun");
  EXPECT_EQ(bullet->explodeRes, "hit_gun");

  const sSpawnInfo* plan = config->GetSpawnInfo(1);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->waves.size(), 2u);
  // A wave without sets still counts as a wave and keeps its time.
  EXPECT_EQ(plan->waves[1].time, 60);
  EXPECT_TRUE(plan->waves[1].sets.empty());
  ASSERT_EQ(plan->waves[0].sets.size(), 2u);
  const sSpawnInfo::sSetInfo& set = plan->waves[0].sets[0];
  EXPECT_EQ(set.delay, 2);
  EXPECT_EQ(set.time, (std::array<float, 2>{1.5f, 3}));
  EXPECT_EQ(set.enemyID, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(set.posIndex, (std::vector<int>{0, 1, 2}));
  // A single time fills the first slot and leaves the second at 0.
  EXPECT_EQ(plan->waves[0].sets[1].time, (std::array<float, 2>{4, 0}));
  EXPECT_TRUE(plan->waves[0].sets[1].posIndex.empty());

  const sUnitUpgradeInfo* upgrade = config->GetUnitUpgradeInfo(1001);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->name, "Gunner");
  EXPECT_EQ(upgrade->evolutionID, 3001);
  EXPECT_EQ(upgrade->rankCost, 7);
  const sItemUpgradeInfo* item = config->GetItemUpgradeInfo(1000);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->damage, 50);
  EXPECT_EQ(item->desc, "Blows up|under them") << "item texts are stored as written";
  EXPECT_EQ(config->GetItemUpgradeInfo(2000)->time, 3.5f);
}

// In the expected text of 1001, %2 has become 80 on the second line but is still there on the
// third: a placeholder is filled at its first occurrence only. Numbers are cut, not rounded, so
// 12.7 gives 12 and 80.9 gives 80.
TEST(DataCenter, UpgradeDescriptionsBreakLinesAndFillPlaceholdersOnce) {
  ConfigFolder config(Fixture("complete"));
  ASSERT_TRUE(config->Create());
  const struct {
    int id;
    const char* desc;
  } cases[] = {
      {1000, "Locked: life %2\npower %3"},    // locked: no unit, placeholders stay
      {1001, "Power 12\nLife 80\nAgain %2"},  // bullet damage 12.7, life 80.9, truncated
      {2001, "L3 D33 T1.25 R45 C90"},         // a shield strikes itself: its own damage
      {2002, ""},                             // begins with a line feed
  };
  for (const auto& c : cases) {
    const sUnitUpgradeInfo* record = config->GetUnitUpgradeInfo(c.id);
    ASSERT_NE(record, nullptr) << c.id;
    EXPECT_EQ(record->desc, c.desc) << c.id;
  }
}

// Cost 0 and the empty collider show that the later element replaces the record instead of merging
// into it: what it leaves out falls back to the defaults.
TEST(DataCenter, TheLaterElementWithAnIdWinsWhole) {
  ConfigFolder config(Fixture("duplicate-id"));
  ASSERT_TRUE(config->LoadUnitConfig());
  const sUnitInfo* unit = config->GetUnitInfo(5);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->type, 2);
  EXPECT_EQ(unit->life, 70);
  EXPECT_EQ(unit->cost, 0);
  EXPECT_TRUE(unit->collider.empty());
}

TEST(DataCenter, ShortLongAndNonNumericValuesKeepDefaults) {
  ConfigFolder config(Fixture("lists"));
  ASSERT_TRUE(config->LoadStageConfig());
  ASSERT_TRUE(config->LoadUnitConfig());

  // Missing entries stay 0, so a lone 4 gives {4, 0, 0}; the array has room for three, and stage 1
  // gets exactly 1, 2, 3.
  EXPECT_EQ(config->GetStageInfo(0)->disRoad, (std::array<int, 3>{4, 0, 0}));
  EXPECT_EQ(config->GetStageInfo(1)->disRoad, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(config->GetStageInfo(1)->initMoney, 0);
  ASSERT_NE(config->GetStageInfo(2), nullptr) << "a stage without its bg is still a stage";
  EXPECT_EQ(config->GetStageInfo(2)->bg, "");
  EXPECT_EQ(config->GetStageInfo(2)->spawnID, 3);

  const sUnitInfo* longLists = config->GetUnitInfo(1);
  EXPECT_EQ(longLists->attackRange.length, 300);
  EXPECT_EQ(longLists->reloadPos, engine::Vec2(1, 2));
  const sUnitInfo* shortLists = config->GetUnitInfo(2);
  EXPECT_EQ(shortLists->attackRange.x, 10);
  EXPECT_EQ(shortLists->attackRange.y, 0);
  EXPECT_EQ(shortLists->attackRange.length, 0);
  EXPECT_EQ(shortLists->reloadPos, engine::Vec2(5, 0));
  EXPECT_EQ(shortLists->life, 0);
  ASSERT_EQ(shortLists->collider.size(), 1u);
  // A box that names only its x is still a box, with y, width and height at 0.
  ExpectBox(shortLists->collider[0], 1, 0, 0, 0);
  ASSERT_NE(config->GetUnitInfo(0), nullptr) << "an element without an id is record 0";
  EXPECT_EQ(config->GetUnitInfo(0)->type, 9);
}

// Each row pairs a folder with one loader. Text that is empty, malformed or missing makes the
// loader return false, while a bare root element is a valid file with no records.
TEST(DataCenter, ALoaderFailsOnlyWithoutXml) {
  engine::testing::TestFolder folder;
  folder.write("Config/UnitConfig.xml", "");
  folder.write("Config/BulletConfig.xml", "<Bullets/>");
  folder.write("Config/EnemyConfig.xml", "not xml at all");
  const struct {
    std::string path;
    bool (DataCenter::*load)();
    bool loads;
  } cases[] = {
      {Fixture("malformed"), &DataCenter::LoadUnitConfig, false},
      {Fixture("lists"), &DataCenter::LoadBulletConfig, false},  // missing
      {folder.path(), &DataCenter::LoadUnitConfig, false},       // empty
      {folder.path(), &DataCenter::LoadEnemyConfig, false},
      {folder.path(), &DataCenter::LoadBulletConfig, true},  // a root without records
  };
  for (const auto& c : cases) {
    ConfigFolder config(c.path);
    // The arrow is spelled out because the ->* operator does not go through an overloaded
    // operator->, so the raw pointer is needed first.
    EXPECT_EQ((config.operator->()->*c.load)(), c.loads) << c.path;
  }
  // LoadUnitConfig succeeds on this same folder in an earlier test, but Create also needs the
  // other loaders to succeed.
  ConfigFolder missing(Fixture("duplicate-id"));
  EXPECT_FALSE(missing->Create());
}

TEST(DataCenter, AFailedRefreshStopsAtTheFailingLoader) {
  ConfigFolder config(Fixture("complete"));
  ASSERT_TRUE(config->Create());
  // The paths are switched directly because a second ConfigFolder would reset the store, and with
  // it the old records this test looks for. The first one still clears the new paths when it goes.
  engine::FileReader::shared().setSearchPaths({Fixture("partial")});
  EXPECT_FALSE(config->Refresh());
  // Together these three checks fix the load order: stages come before units, and units before
  // enemies.
  EXPECT_EQ(config->GetStageInfo(0)->bg, "bg_only") << "loaders before the failure reloaded";
  EXPECT_EQ(config->GetUnitInfo(1), nullptr) << "the failing loader emptied its records";
  EXPECT_NE(config->GetEnemyInfo(1), nullptr) << "loaders after it did not run";
}

TEST(DataCenter, ReadsScrambledFilesLikePlainOnes) {
  engine::testing::TestFolder folder;
  for (const char* name :
       {"StringResConfig.xml", "StageConfig.xml", "UnitConfig.xml", "BulletConfig.xml",
        "UnitUpgradeConfig.xml", "EnemyConfig.xml", "SpawnConfig.xml", "ItemUpgradeConfig.xml"}) {
    std::string text =
        engine::FileReader::shared().readText(Fixture("complete") + "/Config/" + name).value();
    // Every other file scrambled: the game reads both forms side by side.
    if (name[0] == 'S' || name[0] == 'U') {
      // The first letter decides: the String, Stage, Unit, UnitUpgrade and Spawn files are
      // scrambled, while Bullet, Enemy and ItemUpgrade stay plain. The marker goes in front only
      // after the XOR, so that it stays readable at the start of the file.
      XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(),
               reinterpret_cast<uint8_t*>(text.data()), text.size());
      text.insert(0, kEncFileMarker, kEncFileMarkerLength);
    }
    folder.write(std::string("Config/") + name, text);
  }
  ConfigFolder config(folder.path());
  ASSERT_TRUE(config->Create());
  // The 12 comes from a bullet's damage, so this text is right only if the scrambled upgrade file
  // and the plain bullet file were both read.
  EXPECT_EQ(config->GetUnitUpgradeInfo(1001)->desc, "Power 12\nLife 80\nAgain %2");
  EXPECT_EQ(config->GetSpawnInfo(1)->waves.size(), 2u);
}

TEST(DataCenter, AbsentStringsAreEmptyAndAddNothing) {
  ConfigFolder config(Fixture("complete"));
  ASSERT_TRUE(config->Create());
  const std::string& missing = config->GetStringResInfo("nope");
  EXPECT_EQ(missing, "");
  // Equal addresses mean that both absent keys share one empty string, so a lookup does not insert
  // an entry of its own.
  EXPECT_EQ(&config->GetStringResInfo("other"), &missing);
  EXPECT_EQ(config->GetStringResInfo("cooldown"), "Not ready yet");
}

// Type 2 marks a word that starts no known shape. Names must match exactly, so "Box" and " box"
// are stray, and the four numbers after them, belonging to no shape, become stray words too: five
// entries of type 2. Null and empty text give no shapes.
TEST(DataCenter, ParseColliderReadsBoxesCirclesAndStrayWords) {
  const struct {
    const char* text;
    std::vector<int> types;
  } cases[] = {
      {"box,-30,0,60,120,circle,20,0,60", {0, 1}},
      {"circle,12,0,30", {1}},
      {nullptr, {}},
      {"", {}},
      {"Box,0,0,1,1", {2, 2, 2, 2, 2}},
      {" box,1,2,3,4", {2, 2, 2, 2, 2}},
      {"box,1", {0}},
      {"circle", {1}},
      {"box,1,2,3,4,triangle", {0, 2}},
  };
  for (const auto& c : cases) {
    std::vector<int> types;
    for (const Shape& shape : DataCenter::ParseCollider(c.text)) types.push_back(shape.type);
    // Streaming a null char pointer is undefined, hence the substitute word.
    EXPECT_EQ(types, c.types) << (c.text ? c.text : "null");
  }
  const std::vector<Shape> shapes = DataCenter::ParseCollider("box,-30,0,60,120,circle,20,0,60");
  ExpectBox(shapes[0], -30, 0, 60, 120);
  ExpectCircle(shapes[1], 20, 0, 60);
  // The temporary vector lives until the end of the full statement, so passing a reference to its
  // first element is fine.
  ExpectCircle(DataCenter::ParseCollider("circle,12,0,30")[0], 12, 0, 30);
  ExpectCircle(DataCenter::ParseCollider("circle,7")[0], 7, 0, 0);
  ExpectBox(DataCenter::ParseCollider("box,1")[0], 1, 0, 0, 0);
}

}  // namespace
