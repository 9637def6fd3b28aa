/*
 * Drops coins into a running battle and checks how the money is split, where the coins land, what
 * catching them pays and which stage announces them. Tests enter a stage first, because coins are
 * added to the current battle and read back from it. Jumps and removals take effect as frames are
 * stepped, so those tests step before they look.
 */
#include "battle/Coin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "game/battle/BattleTest.h"

namespace {

using engine::RefPtr;

class CoinTest : public battle_test::BattleTest {
 protected:
  // The coins a drop made, in the order they were made.
  std::vector<Coin*> Drop(engine::Vec2 position, int money) {
    // Taken before the drop, so that coins left by earlier drops in the same battle, whose ids are
    // not above it, are filtered out.
    const int last = Thing::s_nID;
    Coin::GeneralCoin(position, money);
    std::vector<Coin*> coins;
    for (const auto& [id, thing] : battle().GetThingByType(Coin::s_nType)) {
      if (id > last) coins.push_back(dynamic_cast<Coin*>(thing));
    }
    return coins;
  }
};

TEST_F(CoinTest, ADropOfOneToThreeCoinsAddsUpToTheMoney) {
  ASSERT_TRUE(Enter());
  // By the number of coins a drop of 10 or of 1 makes, their values in order.
  const std::map<size_t, std::vector<int>> ten{{1, {10}}, {2, {5, 5}}, {3, {3, 3, 4}}};
  // The division rounds down and the last coin takes the remainder: 10 over three coins gives 3, 3
  // and 4, while 1 over two gives 0 and 1. Coins worth nothing are therefore part of a normal
  // drop.
  const std::map<size_t, std::vector<int>> one{{1, {1}}, {2, {0, 1}}, {3, {0, 0, 1}}};
  for (const auto& [money, expected] : {std::make_pair(10, ten), std::make_pair(1, one)}) {
    std::map<size_t, int> drops;
    // The number of coins varies from drop to drop, so the drop is repeated until all three counts
    // can be expected.
    for (int i = 0; i < 30; ++i) {
      std::vector<int> values;
      for (const Coin* coin : Drop({360, 300}, money)) values.push_back(coin->GetValue());
      ASSERT_EQ(expected.count(values.size()), 1u) << "money " << money;
      EXPECT_EQ(values, expected.at(values.size())) << "money " << money;
      ++drops[values.size()];
    }
    EXPECT_EQ(drops.size(), 3u) << "every count turns up; money " << money;
  }
}

TEST_F(CoinTest, CoinsJumpIntoTheScatterClippedToTheDropArea) {
  ASSERT_TRUE(Enter());
  EXPECT_EQ(Coin::GetDropArea(), engine::Rect(60, 140, 600, 280));
  struct Case {
    engine::Vec2 at;
    float left, right, bottom, top;  // where the coins may land
  };
  // The area spans x 60 to 660 and y 140 to 420. A drop at (360, 300) scatters from 80 left to 90
  // right and from 20 below to 100 above. At (100, 150) that would begin at x 20 and y 130, so it
  // is cut to 60 and 140.
  for (const Case& c : {Case{{360, 300}, 280, 450, 280, 400},
                        // Wholly right (or left) of the area: the 40-unit strip at its right edge.
                        Case{{760, 300}, 650, 690, 280, 400}, Case{{-200, 300}, 650, 690, 280, 400},
                        Case{{100, 150}, 60, 190, 140, 250}}) {
    std::vector<Coin*> coins;
    for (int i = 0; i < 10; ++i) {
      for (Coin* coin : Drop(c.at, 30)) coins.push_back(coin);
    }
    for (Coin* coin : coins) EXPECT_EQ(coin->position(), c.at);
    // 37 frames of a sixtieth last 0.617 seconds, just past the landing.
    step(37);  // the 0.6-second jump
    for (const Coin* coin : coins) {
      const engine::Vec2 p = coin->position();
      EXPECT_TRUE(p.x >= c.left && p.x <= c.right && p.y >= c.bottom && p.y <= c.top)
          << "from (" << c.at.x << ", " << c.at.y << ") to (" << p.x << ", " << p.y << ")";
      EXPECT_TRUE(coin->GetCollider().empty());
    }
  }
}

TEST_F(CoinTest, ACoinPaysOnceAndAWorthlessOneIsNeverCaught) {
  ASSERT_TRUE(Enter());
  const int money = battle().GetMoney();
  // Holding references keeps both coins alive after the battle lets go of them, so their ids can
  // still be read.
  const RefPtr<Coin> coin = Coin::create(1, 7);
  const RefPtr<Coin> worthless = Coin::create(1, 0);
  ASSERT_TRUE(coin && worthless);
  battle().AddToMainLayer(2, coin);
  battle().AddToMainLayer(2, worthless);
  coin->BeCatch();
  coin->BeCatch();
  worthless->BeCatch();
  EXPECT_EQ(battle().GetMoney(), money + 7);
  step();
  EXPECT_EQ(battle().GetThing(coin->GetID()), nullptr);
  EXPECT_EQ(battle().GetThing(worthless->GetID()), worthless.get());
}

TEST_F(CoinTest, OnlyTheFirstStageTellsTheGuideOfEachCoin) {
  for (const int stage : {battle_test::kFirstStage, battle_test::kLaterStage}) {
    ASSERT_TRUE(Enter(stage));
    std::vector<void*> popped;
    const RefPtr<engine::CustomListener> listener = engine::CustomListener::create(
        "popMoney", [&popped](void* coin) { popped.push_back(coin); });
    engine::Core::instance().events().addListener(listener, 1);
    const std::vector<Coin*> coins = Drop({360, 300}, 10);
    // The callback writes to a vector local to this pass, so the listener must go before the pass
    // ends.
    engine::Core::instance().events().removeListener(listener.get());
    if (stage == battle_test::kFirstStage) {
      EXPECT_EQ(popped, std::vector<void*>(coins.begin(), coins.end()));
    } else {
      EXPECT_TRUE(popped.empty());
    }
  }
}

}  // namespace
