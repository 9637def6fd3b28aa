// The battle's speed: logic steps per frame chosen on the HUD, remembered, forced back by the
// pause window, and coins caught by themselves while faster than x1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "battle/Coin.h"
#include "battle/Creature.h"
#include "battle/SpawnManager.h"
#include "battle/Thing.h"
#include "engine/io/SettingsStore.h"
#include "game/ui/HudTest.h"

namespace {

using namespace hud_test;

constexpr int kScriptSteps = 40 * kSecond;

class GameSpeedTest : public HudTest {
 protected:
  // The enemies fixture brings walking enemies that fight, die and drop coins.
  std::vector<std::string> SearchPaths() const override {
    const std::string fixtures = VARNOK_TEST_FIXTURES;
    return {fixtures + "/hud", fixtures + "/enemies", fixtures + "/battle", VARNOK_TEST_ASSETS};
  }
  // The stage's battle with its waves, past its first frame.
  bool EnterWithWaves() {
    SaveDataCenter::GetInstance()->SetSelStageIndex(kStageClosedLane);
    battle_ = GameScene::create();
    if (!battle_) return false;
    engine::Core::instance().replaceScene(battle_);
    step();
    return true;
  }
  void TapSpeedTo(int speed) {
    while (battle().GetGameSpeed() != speed) TapWidget("btnSpeed");
  }
  // A guard and two marksmen bought through the HUD at fixed logic steps, their reloads, then the
  // battle runs on; the touches fall on frames of every speed, so each speed sees them at the
  // same step.
  std::string PlayScripted(int speed) {
    if (!EnterWithWaves()) return "no battle";
    TapSpeedTo(speed);
    // Coins are the player's input at x1: caught as soon as they land, as at x3.
    battle().SetCoinAutoCollect(true);
    for (int done = 0; done < kScriptSteps; done += speed) {
      if (done == 0) {
        TapCard(0);
        TapPosition(3);
        TapCard(1);
        TapPosition(2);
      } else if (done == 5 * kSecond) {
        TapCard(1);
        TapPosition(1);
      } else if (done == 8 * kSecond) {
        TapPosition(2);
        TapPosition(1);
      }
      step();
    }
    return Digest();
  }
  // Everything the battle logic decides, exactly (hexadecimal floats).
  std::string Digest() {
    char line[160];
    std::snprintf(line, sizeof line, "state %d money %d lost %d clock %a\n",
                  battle().GetGameState(), battle().GetMoney(), battle().GetLoseUnitNum(),
                  battle().GetTime());
    std::string digest = line;
    // Ids count on from earlier battles of the process: the digest numbers things in id order.
    int index = 0;
    for (const auto& [id, thing] : battle().GetAllThing()) {
      const auto* creature = dynamic_cast<const Creature*>(thing);
      std::snprintf(line, sizeof line, "%d type %d at %a,%a life %a state %d\n", index++,
                    thing->GetType(), thing->position().x, thing->position().y,
                    creature != nullptr ? creature->GetCurLife() : 0.0f,
                    creature != nullptr ? creature->GetState() : -1);
      digest += line;
    }
    return digest;
  }
};

TEST_F(GameSpeedTest, ABattleAtEachSpeedEndsInTheSameState) {
  const std::string normal = PlayScripted(1);
  // The script did something: three units bought (250 spent of 500), an enemy killed and its
  // coins caught.
  EXPECT_EQ(Count(0), 3u);
  EXPECT_GT(battle().GetMoney(), 250);
  for (const int speed : {3, 2}) {
    TearDown();
    SetUp();
    EXPECT_EQ(PlayScripted(speed), normal) << "x" << speed;
  }
}

TEST_F(GameSpeedTest, CoinsAreCaughtByThemselvesOnlyWhenFasterThanNormal) {
  struct sCase {
    int speed;
    int moneyAfter;
  };
  for (const sCase c : {sCase{1, 120}, sCase{2, 150}, sCase{3, 150}}) {
    TearDown();
    SetUp();
    ASSERT_TRUE(Enter(kStage));
    TapSpeedTo(c.speed);
    EXPECT_EQ(battle().IsCoinAutoCollect(), c.speed > 1);
    Coin::GeneralCoin({400, 240}, 30);
    step(2 * kSecond);
    EXPECT_EQ(battle().GetMoney(), c.moneyAfter) << "x" << c.speed;
    EXPECT_EQ(Count(Coin::s_nType) == 0, c.speed > 1) << "x" << c.speed;
  }
}

TEST_F(GameSpeedTest, TheButtonCyclesShowsAndStoresTheSpeedAndPauseForcesNormal) {
  ASSERT_TRUE(Enter(kStage));
  EXPECT_EQ(battle().GetGameSpeed(), 1);
  for (const int expected : {2, 3, 1, 2}) {
    TapWidget("btnSpeed");
    step();
    EXPECT_EQ(battle().GetGameSpeed(), expected);
    EXPECT_EQ(engine::Core::instance().logicSteps(), expected);
    auto* button = dynamic_cast<engine::Button*>(&Widget("btnSpeed"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleText(), "speed " + std::to_string(expected));
  }
  // The next battle starts at the choice.
  EXPECT_EQ(GameScene::GetStoredGameSpeed(), 2);
  ASSERT_TRUE(Enter(kStage));
  EXPECT_EQ(battle().GetGameSpeed(), 2);
  EXPECT_EQ(engine::Core::instance().logicSteps(), 2);

  TapWidget("btnPause");
  EXPECT_EQ(battle().GetGameSpeed(), 1);
  EXPECT_EQ(engine::Core::instance().logicSteps(), 1);
  EXPECT_EQ(GameScene::GetStoredGameSpeed(), 1);
}

TEST_F(GameSpeedTest, AStoredSpeedOutsideOneToThreeReadsAsOne) {
  struct sCase {
    int stored;
    int read;
  };
  for (const sCase c : {sCase{0, 1}, sCase{4, 1}, sCase{-3, 1}, sCase{3, 3}}) {
    ASSERT_TRUE(engine::SettingsStore::shared().setInt(GameScene::s_szGameSpeedKey, c.stored));
    EXPECT_EQ(GameScene::GetStoredGameSpeed(), c.read) << c.stored;
  }
}

TEST_F(GameSpeedTest, TheBattleEndingGoesBackToOneStepAFrame) {
  ASSERT_TRUE(Enter(kStage));
  TapSpeedTo(3);
  battle().EndGame(false);
  EXPECT_EQ(engine::Core::instance().logicSteps(), 1);
  EXPECT_EQ(GameScene::GetStoredGameSpeed(), 3);
}

}  // namespace
