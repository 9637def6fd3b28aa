/*
 * Fires bullets from the fixture records into a battle without waves and checks how they are made,
 * fly, hit and leave. Each test calls Enter first, places enemies, fires, and then steps frame by
 * frame; at speed 600 a bullet covers 10 units a frame, and the positions are chosen so that a
 * contact falls in a known frame. Results are read from the enemies' recorded hits, from whether
 * the battle still knows the bullet's id, and from the number of effects on the layer.
 */
#include "battle/Bullet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameMainLayer.h"
#include "game/battle/BattleTest.h"

namespace {

using battle_test::StandingEnemy;
using engine::RefPtr;

// Records of tests/fixtures/battle/Config/BulletConfig.xml.
constexpr int kNormal = 1;       // speed 600, damage 10, a circle of radius 5
constexpr int kRocket = 2;       // damage 20, a body of radius 2, a 40 x 40 blast
constexpr int kNoBlast = 3;      // a rocket with its body only
constexpr int kNoHitEffect = 4;  // explodeRes names no effect
constexpr int kNoKind = 5;       // type 3
constexpr int kNoShape = 6;

class BulletTest : public battle_test::BattleTest {
 protected:
  // Needs a battle entered before, as the bullet goes straight onto its layer 1. Gives null when
  // the record makes no bullet, so callers check before they step.
  RefPtr<Bullet> Fire(int id, engine::Vec2 position, engine::Vec2 direction = {1, 0}) {
    RefPtr<Bullet> bullet = Bullet::CreateBullet(id);
    if (!bullet) return nullptr;
    bullet->setPosition(position);
    bullet->SetDirect(direction);
    battle().AddToMainLayer(1, bullet);
    return bullet;
  }
  // Counts the children of group 3 on layer 1. The tests compare the count before and after a
  // step, so it need not start at zero.
  size_t Effects() {
    return dynamic_cast<GameMainLayer*>(battle().GetLayer(1))->GetGroup(3)->childCount();
  }
};

TEST_F(BulletTest, RecordsMakeTheirKindAndBadRecordsNothing) {
  ASSERT_TRUE(Enter());
  const RefPtr<Bullet> normal = Bullet::CreateBullet(kNormal);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->GetType(), Bullet::s_nType);
  EXPECT_EQ(normal->GetCollider().size(), 1u);
  const RefPtr<Bullet> rocket = Bullet::CreateBullet(kRocket);
  ASSERT_NE(rocket, nullptr);
  // The record has a body and a blast, but only the body, a circle, is among the colliders; the
  // blast does not count as something the rocket touches with.
  ASSERT_EQ(rocket->GetCollider().size(), 1u);
  EXPECT_EQ(rocket->GetCollider()[0]->GetType(), ColliderShape::s_nTypeCircle);

  ::testing::internal::CaptureStderr();
  // The second round asks for the same bad ids again, which would show up below as a repeated log
  // line.
  for (int round = 0; round < 2; ++round) {
    for (const int id : {99, kNoBlast, kNoHitEffect, kNoKind, kNoShape}) {
      EXPECT_EQ(Bullet::CreateBullet(id), nullptr) << "id " << id;
    }
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  // One line for each bad id, however often it is fired.
  for (const char* line : {"bullet 99 makes no shot: there is no record",
                           "bullet 3 makes no shot: a rocket needs a body and a blast shape",
                           "bullet 4 makes no shot: its explodeRes names no defined effect",
                           "bullet 5 makes no shot: its type is neither 1 nor 2",
                           "bullet 6 makes no shot: it has no shape"}) {
    // The second search starts one past the first match, so it finds only a repeat. If the line is
    // missing, at + 1 wraps to 0 and that search also finds nothing, leaving the first check to
    // report it.
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
  }
}

TEST_F(BulletTest, FliesAlongItsDirectionAtItsSpeed) {
  ASSERT_TRUE(Enter());
  struct Case {
    engine::Vec2 direction;
    engine::Vec2 after;  // the position a frame later, from (100, 100)
  };
  // The direction is used as given, not brought to length 1: (2, 0) moves 20 in a frame, twice the
  // 10 of (1, 0).
  for (const Case& c :
       {Case{{1, 0}, {110, 100}}, Case{{0.866f, 0.5f}, {108.66f, 105}}, Case{{2, 0}, {120, 100}}}) {
    const RefPtr<Bullet> bullet = Fire(kNormal, {100, 100}, c.direction);
    ASSERT_NE(bullet, nullptr);
    step();
    EXPECT_NEAR(bullet->position().x, c.after.x, 1e-3) << c.direction.x;
    EXPECT_NEAR(bullet->position().y, c.after.y, 1e-3) << c.direction.x;
    bullet->removeFromParent();
  }
}

TEST_F(BulletTest, OffTheScreenItLeavesWithoutEffect) {
  ASSERT_TRUE(Enter());
  const RefPtr<Bullet> inside = Fire(kNormal, {700, 100});
  const RefPtr<Bullet> leaving = Fire(kNormal, {715, 100});  // 725 - 5 is the right edge
  ASSERT_TRUE(inside && leaving);
  const size_t effects = Effects();
  step();
  // The leaving bullet loses its shapes in the frame it crosses the edge and is gone from the
  // battle after the next. The other is at 710 and then 720, where its left side, at 715, is still
  // on the screen.
  EXPECT_TRUE(leaving->GetCollider().empty());
  EXPECT_FALSE(inside->GetCollider().empty());
  step();
  EXPECT_EQ(battle().GetThing(leaving->GetID()), nullptr);
  EXPECT_EQ(battle().GetThing(inside->GetID()), inside.get());
  EXPECT_EQ(Effects(), effects);
}

TEST_F(BulletTest, ANormalBulletTouchingTwoEnemiesHurtsTheLowerId) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> second = StandingEnemy::create({300, 100});
  const RefPtr<StandingEnemy> first = StandingEnemy::create({305, 100});
  ASSERT_TRUE(first && second);
  ASSERT_LT(second->GetID(), first->GetID());
  // Added in the other order: the id decides, not the order of arrival.
  battle().AddToMainLayer(0, first);
  battle().AddToMainLayer(0, second);
  // One frame takes it to 295, spanning 290 to 300, which meets both boxes: 290 to 310 and 295 to
  // 315.
  const RefPtr<Bullet> bullet = Fire(kNormal, {285, 120});
  ASSERT_NE(bullet, nullptr);
  const size_t effects = Effects();
  step();
  EXPECT_EQ(second->hits, (std::vector<float>{10}));
  EXPECT_TRUE(first->hits.empty());
  EXPECT_EQ(Effects(), effects + 1);
  // Further frames show that the bullet is spent: it leaves and does not go on to hurt the other
  // enemy.
  step(3);
  EXPECT_EQ(battle().GetThing(bullet->GetID()), nullptr);
  EXPECT_TRUE(first->hits.empty());
}

TEST_F(BulletTest, ARocketBulletHurtsWhatItsBlastCovers) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> touched = AddEnemy({300, 100});
  const RefPtr<StandingEnemy> covered = AddEnemy({305, 100});  // box from 295, blast to 308
  const RefPtr<StandingEnemy> beyond = AddEnemy({340, 100});   // box from 330
  ASSERT_TRUE(touched && covered && beyond);
  const RefPtr<Bullet> bullet = Fire(kRocket, {278, 120});
  ASSERT_NE(bullet, nullptr);
  step();  // at 288: its body reaches 290, the touched enemy's box
  // The touched enemy lies under both the body and the blast, yet is hurt once, by 20.
  EXPECT_EQ(touched->hits, (std::vector<float>{20}));
  EXPECT_EQ(covered->hits, (std::vector<float>{20}));
  EXPECT_TRUE(beyond->hits.empty());
  step(3);
  EXPECT_EQ(battle().GetThing(bullet->GetID()), nullptr);
  EXPECT_EQ(covered->hits.size(), 1u);
}

TEST_F(BulletTest, TheEnemyCampHitsUnitsOnly) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> enemy = AddEnemy({300, 100});
  ASSERT_NE(enemy, nullptr);
  // Starts inside the enemy's box, so a bullet that could hurt enemies would hit at once. The camp
  // is changed before the first step, while nothing has been hit yet.
  const RefPtr<Bullet> bullet = Fire(kNormal, {300, 120});
  ASSERT_NE(bullet, nullptr);
  bullet->SetCamp(Bullet::s_nCampEnemy);
  EXPECT_TRUE(bullet->GetAttackThing().empty());
  step(2);
  EXPECT_TRUE(enemy->hits.empty());
}

}  // namespace

namespace {

// The battle's broad phase follows its things: an enemy that was far away when a bullet last
// looked, then moved into its way, is hit; one moved away is not.
TEST_F(BulletTest, HitsEnemiesWhereTheyStandNow) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> comer = AddEnemy({600, 300});
  const RefPtr<StandingEnemy> leaver = AddEnemy({200, 100});
  ASSERT_TRUE(comer && leaver);
  const RefPtr<Bullet> high = Fire(kNormal, {100, 320});
  const RefPtr<Bullet> low = Fire(kNormal, {100, 120});
  ASSERT_TRUE(high && low);
  step();  // both bullets have searched the field once
  // Only the positions change; the test tells the broad phase nothing, so the battle has to notice
  // the moves itself. The comer's box now starts at 115, just where the high bullet's front
  // stands.
  comer->setPosition({125, 300});
  leaver->setPosition({200, 400});
  // Takes the low bullet from 110 to 210, right through the 190 to 210 where the leaver stood, so
  // a search using the old place would hurt it.
  step(10);
  EXPECT_EQ(comer->hits, (std::vector<float>{10}));
  EXPECT_TRUE(leaver->hits.empty());
}

}  // namespace
