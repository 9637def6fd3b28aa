// A fixture that runs a battle scene of tests/fixtures/battle, stepped by hand with a fixed
// frame and a seeded random generator, and a plain enemy to put on its field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "battle/ColliderShape.h"
#include "battle/Creature.h"
#include "battle/SpawnManager.h"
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

namespace battle_test {

// Stages of tests/fixtures/battle/Config/StageConfig.xml: the guided first stage, and one like
// it that is not the first.
constexpr int kFirstStage = 0;
constexpr int kLaterStage = 6;
constexpr uint32_t kSeed = 1234;

// An enemy that stands where it is put: a creature of type 1 with a 20 x 40 box from its feet.
class StandingEnemy : public Creature {
 public:
  static engine::RefPtr<StandingEnemy> create(engine::Vec2 position, float life = 100) {
    engine::RefPtr<StandingEnemy> enemy = engine::initOrNull(new StandingEnemy);
    if (!enemy) return nullptr;
    enemy->setPosition(position);
    enemy->SetInitLife(life);
    ColliderShape::sColliderInfo box;
    box.type = ColliderShape::s_nTypeBox;
    box.rect = engine::Rect(-10, 0, 20, 40);
    enemy->AddCollider(ColliderShape::CreateCollider(&box).get());
    return enemy;
  }
  int GetType() const override { return 1; }
  void SetState(int state) override {
    if (GetState() != s_nStateDie) StoreState(state);
  }
  void BeHurt(Thing* attacker, float damage) override {
    if (GetState() != s_nStateDie) hits.push_back(damage);
    Creature::BeHurt(attacker, damage);
  }

  std::vector<float> hits;
};

class BattleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileReader::shared().setSearchPaths(SearchPaths());
    engine::Random::shared().seed(kSeed);
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    engine::ArmatureFactory::shared().removeAllData();
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    guid_test::StoreGuidOver();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
  }
  void TearDown() override {
    battle_.reset();
    EngineTest::TearDown();
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    engine::ArmatureFactory::shared().removeAllData();
    WndBase::SetBattleSceneHook(nullptr);
    engine::SettingsStore::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }

  // The fixtures first; the shipped content behind them brings the HUD's layouts.
  virtual std::vector<std::string> SearchPaths() const {
    return {std::string(VARNOK_TEST_FIXTURES) + "/battle", VARNOK_TEST_ASSETS};
  }

  // Runs the stage's battle, past its first frame, with no waves: the field holds only what the
  // test puts there. False when the battle cannot be set up.
  bool Enter(int stage = kFirstStage) {
    SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
    battle_ = GameScene::create();
    if (!battle_) return false;
    battle_->GetSpawnManager()->EndSpawn();
    engine::Core::instance().replaceScene(battle_);
    step();
    return true;
  }
  GameScene& battle() { return *battle_; }

  engine::RefPtr<StandingEnemy> AddEnemy(engine::Vec2 position, float life = 100) {
    engine::RefPtr<StandingEnemy> enemy = StandingEnemy::create(position, life);
    if (enemy) battle_->AddToMainLayer(0, enemy);
    return enemy;
  }
  size_t Count(int type) { return battle_->GetThingByType(type).size(); }

  engine::RefPtr<GameScene> battle_;
};

}  // namespace battle_test
