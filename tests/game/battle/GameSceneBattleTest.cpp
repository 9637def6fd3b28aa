// Whole battles of the fixture stages: enemies come in waves, units placed on the lanes fight
// them, coins are caught by touch, and the battle is won or lost.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameScene.h"
#include "engine/event/EventDispatcher.h"
#include "game/battle/EnemyBattleTest.h"
#include "ui/ResultWnd.h"

namespace {

using enemy_test::kSecond;

constexpr int kEnemyType = 1;
constexpr int kCoinType = 3;
// Units of tests/fixtures/enemies/Config/UnitConfig.xml.
constexpr int kStandingUnit = 1;
constexpr int kStriker = 2;
constexpr int kShooter = 3;

class GameSceneBattleTest : public enemy_test::EnemyBattleTest {
 protected:
  // Hides the base PlaceUnit, which takes a y, so that tests can name a lane by its index. The
  // lane must be a valid index into kLaneY.
  void PlaceUnit(int id, float x, int lane) {
    EnemyBattleTest::PlaceUnit(id, x, enemy_test::kLaneY[lane]);
  }
  // A finger on every coin on the field.
  static void TouchCoins(const GameScene& scene) {
    // The positions are copied before any touch is sent, because handling a touch runs game code
    // that could change the map being walked here.
    std::vector<engine::Vec2> points;
    for (const auto& [id, coin] : scene.GetThingByType(kCoinType)) {
      points.push_back(coin->position());
    }
    engine::EventDispatcher& events = engine::Core::instance().events();
    for (const engine::Vec2 point : points) {
      engine::Touch touch;
      // All three locations are equal, so the touch carries no movement: a tap, begun and ended
      // within one frame.
      touch.location = touch.startLocation = touch.previousLocation = point;
      events.dispatchTouchBegan(touch);
      events.dispatchTouchEnded(touch);
    }
  }
  // Plays until the battle is decided, at most a minute, catching every coin as it lands.
  int PlayOut() {
    // Counts the steps in which the number of coins rose, so two coins landing in the same step
    // add one.
    int kills = 0;
    for (int frame = 0; frame < 60 * kSecond; ++frame) {
      // If the minute runs out, the loop ends with the state still playing, which is why the tests
      // assert the state before anything else.
      if (battle().GetGameState() != GameScene::s_nStatePlaying) break;
      TouchCoins(battle());
      // Counted after the touches. Counted before them, a coin caught in this frame could hide a
      // new one landing in the step.
      const size_t coins = Count(kCoinType);
      step();
      if (Count(kCoinType) > coins) ++kills;
    }
    return kills;
  }
  static SaveDataCenter& save() { return *SaveDataCenter::GetInstance(); }
};

TEST_F(GameSceneBattleTest, UnitsHoldingTheLaneWinWithThreeStars) {
  Enter(enemy_test::kStageThreeEnemies);
  const int gold = save().GetMoney();
  PlaceUnit(kShooter, 100, 0);
  PlaceUnit(kStriker, 180, 0);

  const int kills = PlayOut();
  ASSERT_EQ(battle().GetGameState(), GameScene::s_nStateWin) << "after " << battle().GetTime();
  EXPECT_EQ(kills, 3);
  EXPECT_EQ(battle().GetLoseUnitNum(), 0);
  EXPECT_EQ(battle().GetMoney(), 100 + 3 * 10) << "every coin caught";
  EXPECT_EQ(save().GetStageStar(enemy_test::kStageThreeEnemies), 3);
  // The saved gold is separate from the battle's money checked above: it grows by 300 here with
  // three stars, and by 200 in the next test with two.
  EXPECT_EQ(save().GetMoney(), gold + 300);
  EXPECT_EQ(save().GetMaxStageIndex(), enemy_test::kStageThreeEnemies + 1);
  EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(ResultWnd::s_nWndType));
}

TEST_F(GameSceneBattleTest, AUnitLostOnTheWayCostsAStar) {
  Enter(enemy_test::kStageKillers);
  const int gold = save().GetMoney();
  // Enemies come from the right, so the unit at 500 meets them before the striker at 180 does.
  PlaceUnit(kStandingUnit, 500, 0);
  PlaceUnit(kStriker, 180, 0);

  PlayOut();
  ASSERT_EQ(battle().GetGameState(), GameScene::s_nStateWin) << "after " << battle().GetTime();
  EXPECT_EQ(battle().GetLoseUnitNum(), 1);
  EXPECT_EQ(save().GetStageStar(enemy_test::kStageKillers), 2);
  EXPECT_EQ(save().GetMoney(), gold + 200);
}

TEST_F(GameSceneBattleTest, AnEnemyAtTheLeftEdgeLosesTheBattle) {
  Enter(enemy_test::kStageRunThrough);
  const int gold = save().GetMoney();
  PlaceUnit(kStandingUnit, 100, 0);  // on another lane: it never sees the runner

  PlayOut();
  ASSERT_EQ(battle().GetGameState(), GameScene::s_nStateLose);
  EXPECT_LT(battle().GetTime(), 2.0f);
  const auto& enemies = battle().GetThingByType(kEnemyType);
  // The enemy that got through is still on the field after the defeat, so its position can be
  // read.
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_LE(enemies.begin()->second->position().x, 0);
  // A defeat leaves the save as it was: no star, no gold and no further stage opened.
  EXPECT_EQ(save().GetStageStar(enemy_test::kStageRunThrough), 0);
  EXPECT_EQ(save().GetMoney(), gold);
  EXPECT_EQ(save().GetMaxStageIndex(), 0);
  EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(ResultWnd::s_nWndType));
}

}  // namespace
