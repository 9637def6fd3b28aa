#include "battle/Rocket.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleTest.h"

namespace {

using battle_test::StandingEnemy;
using engine::RefPtr;

class RocketTest : public battle_test::BattleTest {
 protected:
  std::vector<Rocket*> Rockets() {
    std::vector<Rocket*> rockets;
    for (const auto& [id, thing] : battle().GetThingByType(Rocket::s_nType)) {
      rockets.push_back(dynamic_cast<Rocket*>(thing));
    }
    return rockets;
  }
  RefPtr<Rocket> Launch(engine::Vec2 target, int targetID = 0) {
    RefPtr<Rocket> rocket = Rocket::create(target, targetID, 30);
    if (rocket) battle().AddToMainLayer(3, rocket);
    return rocket;
  }
};

TEST_F(RocketTest, ASalvoWithoutEnemiesFallsOnTheStrikeArea) {
  ASSERT_TRUE(Enter());
  EXPECT_EQ(Rocket::GetStrikeArea(), engine::Rect(350, 140, 310, 260));
  for (int salvo = 0; salvo < 5; ++salvo) {
    Rocket::GeneralRocket(30);
    const std::vector<Rocket*> rockets = Rockets();
    EXPECT_GE(rockets.size(), 8u);
    EXPECT_LE(rockets.size(), 12u);
    for (const Rocket* rocket : rockets) {
      EXPECT_EQ(rocket->GetTargetID(), 0);
      EXPECT_TRUE(Rocket::GetStrikeArea().contains(rocket->GetTarget()));
      // It starts up and to the left of its point, on the diagonal, 330 to 380 away on each axis.
      const engine::Vec2 offset = rocket->GetTarget() - rocket->position();
      EXPECT_FLOAT_EQ(offset.x, -offset.y);
      EXPECT_TRUE(offset.x >= 330 && offset.x <= 380) << offset.x;
    }
    step(120);  // all of them have blasted and gone
    EXPECT_TRUE(Rockets().empty());
  }
}

TEST_F(RocketTest, ASalvoAtFifteenEnemiesHomesOnEachOfThem) {
  ASSERT_TRUE(Enter());
  std::vector<RefPtr<StandingEnemy>> enemies;
  for (int i = 0; i < 15; ++i) {
    const auto offset = static_cast<float>(i);
    enemies.push_back(AddEnemy({400.0f + 15.0f * offset, 150.0f + 10.0f * offset}, 1000));
    ASSERT_NE(enemies.back(), nullptr);
  }
  Rocket::GeneralRocket(30);
  const std::vector<Rocket*> rockets = Rockets();
  ASSERT_EQ(rockets.size(), 15u);
  for (size_t i = 0; i < rockets.size(); ++i) {
    EXPECT_EQ(rockets[i]->GetTargetID(), enemies[i]->GetID());
    EXPECT_EQ(rockets[i]->GetTarget(), enemies[i]->position());
  }
  step(120);
  // Every enemy is hurt by its own rocket at least; blasts of neighbours may add more.
  for (const RefPtr<StandingEnemy>& enemy : enemies) EXPECT_FALSE(enemy->hits.empty());
}

TEST_F(RocketTest, ItFollowsItsEnemyAndFliesOnToItsLastPosition) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> walker = AddEnemy({500, 200}, 1000);
  const RefPtr<StandingEnemy> leaver = AddEnemy({500, 300}, 1000);
  ASSERT_TRUE(walker && leaver);
  const RefPtr<Rocket> chasing = Launch(walker->position(), walker->GetID());
  const RefPtr<Rocket> orphan = Launch(leaver->position(), leaver->GetID());
  ASSERT_TRUE(chasing && orphan);
  step(10);
  // Its effect points along the flight: down and to the right is 45 degrees clockwise.
  ASSERT_EQ(orphan->childCount(), 1u);
  EXPECT_NEAR(orphan->children()[0]->rotation(), 45.0f, 1e-3);
  walker->setPosition({450, 180});
  leaver->setPosition({520, 300});
  step();
  leaver->removeFromParent();
  EXPECT_EQ(chasing->GetTarget(), (engine::Vec2{450, 180}));
  EXPECT_EQ(orphan->GetTarget(), (engine::Vec2{520, 300}));
  step(120);
  EXPECT_EQ(walker->hits, (std::vector<float>{30}));
  EXPECT_FALSE(chasing->IsFlying());
  EXPECT_EQ(battle().GetThing(orphan->GetID()), nullptr);
  EXPECT_NEAR(orphan->position().distance({520, 300}), 0.0f, Rocket::s_fSpeed / 60);
}

TEST_F(RocketTest, AnOvershootingStepBlastsWhereTheStepEnds) {
  ASSERT_TRUE(Enter());
  const RefPtr<Rocket> rocket = Launch({400, 200});
  ASSERT_NE(rocket, nullptr);
  rocket->setPosition({397, 200});  // 3 units short; a step is 400 / 60
  // At the end of the step (403.67) the blast box reaches 355..452: an enemy there is hurt.
  const RefPtr<StandingEnemy> atEnd = AddEnemy({448, 200});
  ASSERT_NE(atEnd, nullptr);
  step();
  EXPECT_FALSE(rocket->IsFlying());
  EXPECT_NEAR(rocket->position().x, 397 + Rocket::s_fSpeed / 60, 1e-3);
  EXPECT_FLOAT_EQ(rocket->position().y, 200);
  EXPECT_EQ(atEnd->hits, (std::vector<float>{30}));
}

}  // namespace
