/*
 * Checks how a spawner picks the wave plan of the selected stage, reports its starting state,
 * decides that the plan is over and keeps one spawn height per lane. The stage is passed through
 * the shared save data, so it has to be selected before the spawner is created. Waves only advance
 * once the spawner is started and stands in the stepped scene.
 */
#include "battle/SpawnManager.h"

#include <gtest/gtest.h>

#include <string>

#include "config/DataCenter.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "save/SaveDataCenter.h"
#include "support/EngineTest.h"

namespace {

// Stages of tests/fixtures/battle: 0 a plan of one wave, 1 a plan without waves, 3 a spawn id
// without a plan, 5 two waves of 30 and 10 seconds.
class SpawnManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The search path and the in-memory store are set before the two Create calls, so that both
    // load from the fixtures and an empty save.
    engine::FileReader::shared().setSearchPaths({std::string(VARNOK_TEST_FIXTURES) + "/battle"});
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    DataCenter::ResetForTest();
    SaveDataCenter::ResetForTest();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
  }
  void TearDown() override {
    EngineTest::TearDown();
    DataCenter::ResetForTest();
    SaveDataCenter::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }

  static engine::RefPtr<SpawnManager> ForStage(int stage) {
    SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
    return SpawnManager::create();
  }
};

TEST_F(SpawnManagerTest, CreateFailsWithoutStageOrPlan) {
  // Stage 3 exists but its spawn id has no plan; 99 and -1 are not stages at all.
  for (const int stage : {3, 99, -1}) {
    EXPECT_EQ(ForStage(stage), nullptr) << "stage " << stage;
  }
}

TEST_F(SpawnManagerTest, SetUpTakesThePlanOfTheSelectedStage) {
  const engine::RefPtr<SpawnManager> spawner = ForStage(5);
  ASSERT_NE(spawner, nullptr);
  // Stage 5 uses plan 3: the stage index is not the plan's id. Its waves of 30 and 10 seconds add
  // up to 40.
  EXPECT_EQ(spawner->GetSpawnInfo(), DataCenter::GetInstance()->GetSpawnInfo(3));
  EXPECT_FLOAT_EQ(spawner->GetTotalDuration(), 40.0f);
  EXPECT_FLOAT_EQ(spawner->GetProgress(), 0.0f);
  EXPECT_FLOAT_EQ(spawner->GetElapsed(), 0.0f);
  EXPECT_EQ(spawner->GetWaveIndex(), 0);
  EXPECT_TRUE(spawner->GetRunningSets().empty());

  EXPECT_FALSE(spawner->IsStarted());
  spawner->StartSpawn();
  EXPECT_TRUE(spawner->IsStarted());
  spawner->EndSpawn();
  EXPECT_FALSE(spawner->IsStarted());
}

TEST_F(SpawnManagerTest, PlanIsOverOnlyWhenNoWaveIsLeft) {
  struct Case {
    int stage;
    bool over;
  };
  for (const Case& c : {Case{0, false}, Case{5, false}, Case{1, true}}) {
    const engine::RefPtr<SpawnManager> spawner = ForStage(c.stage);
    ASSERT_NE(spawner, nullptr);
    spawner->StartSpawn();
    scene_->addChild(spawner);
    // Three frames are far too short for a 30 second wave, so only the plan without waves can be
    // over.
    step(3);
    EXPECT_EQ(spawner->IsSpawnOver(), c.over) << "stage " << c.stage;
    spawner->removeFromParent();
  }
}

TEST_F(SpawnManagerTest, SpawnPointsLieRightOfTheVisibleArea) {
  const engine::RefPtr<SpawnManager> spawner = ForStage(0);
  ASSERT_NE(spawner, nullptr);
  spawner->SetSpawnPosY(1, 200.0f);
  spawner->SetSpawnPosY(0, 90.0f);
  // Setting lane 1 again replaces 200 with 210, and lanes may be set in any order. Lane 2 is not
  // set and gives the zero point.
  spawner->SetSpawnPosY(1, 210.0f);
  EXPECT_EQ(spawner->GetSpawnPos(0), (engine::Vec2{770.0f, 90.0f}));
  EXPECT_EQ(spawner->GetSpawnPos(1), (engine::Vec2{770.0f, 210.0f}));
  EXPECT_EQ(spawner->GetSpawnPos(2), (engine::Vec2{0.0f, 0.0f}));
}

}  // namespace
