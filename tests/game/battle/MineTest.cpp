/*
 * Checks a mine in a running battle: it stays armed while enemies only stand near it, and goes off
 * once when its body is touched. The body decides when it explodes and the larger blast box
 * decides who is hurt. Each test enters the battle first, lays a mine, adds enemies and steps
 * frames.
 */
#include "battle/Mine.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleTest.h"

namespace {

using engine::RefPtr;

class MineTest : public battle_test::BattleTest {
 protected:
  RefPtr<Mine> Lay(engine::Vec2 position, float damage = 50) {
    RefPtr<Mine> mine = Mine::create(damage);
    if (!mine) return nullptr;
    mine->setPosition(position);
    battle().AddToMainLayer(0, mine);
    return mine;
  }
};

TEST_F(MineTest, ArmedUntilAnEnemyTouchesIt) {
  ASSERT_TRUE(Enter());
  const RefPtr<Mine> mine = Lay({200, 100});
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->GetType(), Mine::s_nType);
  // Inside the blast box's reach but clear of the 20 x 31 body (187..207).
  const RefPtr<battle_test::StandingEnemy> beside = AddEnemy({225, 100});
  ASSERT_NE(beside, nullptr);
  step(30);
  EXPECT_TRUE(mine->IsArmed());
  EXPECT_TRUE(beside->hits.empty());
  EXPECT_EQ(battle().GetThing(mine->GetID()), mine.get());
}

TEST_F(MineTest, TouchedByTwoEnemiesItExplodesOnce) {
  ASSERT_TRUE(Enter());
  const RefPtr<Mine> mine = Lay({200, 100});
  ASSERT_NE(mine, nullptr);
  // The mine spends one frame alone, so both touching enemies appear to it in the same later step.
  step();
  const RefPtr<battle_test::StandingEnemy> left = AddEnemy({190, 100});
  const RefPtr<battle_test::StandingEnemy> right = AddEnemy({210, 100});
  const RefPtr<battle_test::StandingEnemy> inBlast = AddEnemy({240, 150});  // blast: 152..249
  const RefPtr<battle_test::StandingEnemy> outside = AddEnemy({270, 100});
  ASSERT_TRUE(left && right && inBlast && outside);
  step();
  EXPECT_FALSE(mine->IsArmed());
  for (const auto* enemy : {left.get(), right.get(), inBlast.get()}) {
    EXPECT_EQ(enemy->hits, (std::vector<float>{50})) << "enemy at " << enemy->position().x;
  }
  EXPECT_TRUE(outside->hits.empty());
  // More frames with the enemies still in place: the mine leaves the field and the hit count stays
  // at one.
  step(5);
  EXPECT_EQ(battle().GetThing(mine->GetID()), nullptr);
  EXPECT_EQ(left->hits.size(), 1u);
}

}  // namespace
