// A fixture for battles on the configuration of tests/fixtures/enemies: a fresh player's
// progress, the nine enemy kinds' fixture skeleton, a seeded generator, and the battle of one
// stage entered and stepped with the fixed frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameScene.h"
#include "battle/SpawnManager.h"
#include "battle/Unit.h"
#include "config/DataCenter.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "fx/ParticleManager.h"
#include "game/guide/GuidProgress.h"
#include "save/SaveDataCenter.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"
#include "ui/WndBase.h"

namespace enemy_test {

// Stages of tests/fixtures/enemies/Config/StageConfig.xml, by their spawn plans.
constexpr int kStageEarlyWave = 0;     // waves at 0, 60 and 120 s, one enemy each
constexpr int kStageProgress = 1;      // empty waves of 30 and 10 s
constexpr int kStageSetTiming = 2;     // a set with delay 2, duration 10 and gaps of 1 s
constexpr int kStageBadSets = 3;       // six sets that can place nothing
constexpr int kStageThreeEnemies = 4;  // three enemies on lane 0, one a second
constexpr int kStageRunThrough = 5;    // one enemy that runs to the left edge
constexpr int kStageLanes = 6;         // standing enemies of ids 20 and 9 on lanes 0-2
constexpr int kStageQuiet = 7;         // nothing comes for 1000 s
constexpr int kStageKillers = 8;       // two enemies that kill a unit with each strike, lane 0

// The lanes' spawn heights, as the battle HUD hands them over.
constexpr float kLaneY[] = {330.0f, 240.0f, 150.0f};
// Frames in a second at the fixed step.
constexpr int kSecond = 60;

class EnemyBattleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const std::string fixtures = VARNOK_TEST_FIXTURES;
    engine::FileReader::shared().setSearchPaths(
        {fixtures + "/enemies", fixtures + "/battle", VARNOK_TEST_ASSETS});
    engine::Random::shared().seed(1234);
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
    // The battle fixture's effects first, then the shipped ones and the enemies' strikes.
    ParticleManager& effects = *ParticleManager::GetInstance();
    ASSERT_TRUE(effects.Create("Config/ParticleConfig.xml"));
    ASSERT_TRUE(effects.Create(std::string(VARNOK_TEST_ASSETS) + "/Config/ParticleConfig.xml"));
    ASSERT_TRUE(effects.Create("Config/EnemyEffects.xml"));
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    guid_test::StoreGuidOver();
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
    LoadEnemySkeletons();
  }
  void TearDown() override {
    battle_.reset();
    EngineTest::TearDown();
    engine::ArmatureFactory::shared().removeAllData();
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    WndBase::SetBattleSceneHook(nullptr);
    engine::SettingsStore::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }

  // Every kind's name takes the one fixture skeleton, so the kinds find it loaded.
  static void LoadEnemySkeletons() {
    for (int kind = 1; kind <= 9; ++kind) {
      const std::string name = "Enemy" + std::to_string(kind);
      ASSERT_TRUE(engine::ArmatureFactory::shared().loadData(name, "Image/Enemy/skeleton.xml",
                                                             "Image/Enemy/texture.xml"));
    }
  }

  // The stage's battle, running, with the lanes handed over and past its first update.
  GameScene& Enter(int stage) {
    SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
    battle_ = GameScene::create();
    EXPECT_NE(battle_, nullptr) << "stage " << stage;
    for (int lane = 0; lane < 3; ++lane) battle_->SetSpawnPosY(lane, kLaneY[lane]);
    engine::Core::instance().replaceScene(battle_);
    // The new scene takes over at the next frame and is updated from the one after.
    for (int frame = 0; frame < 3 && battle_->GetTime() == 0; ++frame) step();
    return *battle_;
  }

  // A unit of the record on the lane's height at x, in the battle.
  Unit& PlaceUnit(int id, float x, float y) {
    engine::RefPtr<Unit> unit = Unit::CreateUnit(id);
    EXPECT_NE(unit, nullptr) << "unit " << id;
    unit->setPosition({x, y});
    battle_->AddToMainLayer(0, unit);
    return *unit;
  }

  GameScene& battle() { return *battle_; }
  SpawnManager& spawner() { return *battle_->GetSpawnManager(); }
  size_t Count(int type) const { return battle_->GetThingByType(type).size(); }

  engine::RefPtr<GameScene> battle_;
};

}  // namespace enemy_test
