/*
 * Runs single units through a battle frame by frame and checks their life cycle: appearing,
 * idling, attacking, reloading and dying. A test enters a battle, adds standing enemies that
 * record their hits, places a unit by its record's id and steps until a wanted state is reached.
 * It then reads the magazine, the cool-down, the reload effect and the enemies' hits. The frame
 * counts rest on the 12-frame fixture animations and 60 frames a second, so changing either shifts
 * the expected numbers. Entering must come first, since placing a unit adds it to the battle's
 * main layer.
 */
#include "battle/Unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Bullet.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "game/battle/BattleTest.h"

namespace {

using battle_test::StandingEnemy;
using engine::RefPtr;

// Records of tests/fixtures/battle/Config/UnitConfig.xml; every animation of the fixture
// skeleton lasts 12 frames, and "attack" raises one frame event halfway.
constexpr int kShooter =
    2;  // a sniper: bullet 1, magazine 2, attackTime 1, attackRate 2, reach 300
constexpr int kStriker = 3;  // a shield fighter: damage 7 on the ray, no magazine limit
// Its record exists, but with a type outside the table, so creation gives null.
constexpr int kNoKind = 4;
constexpr int kNoArmature = 5;  // its skeleton builds no armature of the kind's name
constexpr int kAnimationFrames = 12;

class UnitTest : public battle_test::BattleTest {
 protected:
  RefPtr<Unit> Place(int id, engine::Vec2 position = {100, 100}) {
    RefPtr<Unit> unit = Unit::CreateUnit(id);
    if (!unit) return nullptr;
    unit->setPosition(position);
    battle().AddToMainLayer(0, unit);
    return unit;
  }
  // Steps until the unit is in the state, at most `frames` frames; the frames it took, or -1.
  static int StepUntil(const Unit& unit, int state, int frames) {
    // Steps before it looks, so a state that already holds still costs one frame and the result is
    // never 0. Callers can therefore test for "greater than 0" to rule out the -1 of a timeout.
    for (int i = 1; i <= frames; ++i) {
      step();
      if (unit.GetState() == state) return i;
    }
    return -1;
  }
  // Counts the "needReload" events from now on.
  void CountNeedReload() {
    // The callback holds a bare pointer to this fixture, which is why TearDown has to take the
    // listener out of the dispatcher.
    listener_ = engine::CustomListener::create("needReload", [this](void*) { ++needReload_; });
    engine::Core::instance().events().addListener(listener_, 1);
  }
  void TearDown() override {
    // Done before the base class tears down. A test that never called CountNeedReload has no
    // listener to remove.
    if (listener_) engine::Core::instance().events().removeListener(listener_.get());
    BattleTest::TearDown();
  }

  RefPtr<engine::CustomListener> listener_;
  int needReload_ = 0;
};

TEST_F(UnitTest, EveryTypeOfTheTableMakesItsKind) {
  ASSERT_TRUE(Enter());
  const RefPtr<Unit> shooter = Unit::CreateUnit(kShooter);
  ASSERT_NE(shooter, nullptr);
  EXPECT_EQ(shooter->GetType(), 0);
  EXPECT_EQ(shooter->GetUnitID(), kShooter);
  EXPECT_FLOAT_EQ(shooter->GetCurLife(), 50);
  EXPECT_EQ(shooter->GetBulletCount(), 2);
  EXPECT_EQ(shooter->GetCollider().size(), 1u);
  ASSERT_NE(shooter->GetArmature(), nullptr);
  EXPECT_EQ(shooter->GetArmature()->armatureName(), "UnitSniper1");
  EXPECT_EQ(shooter->GetArmature()->parent(), shooter.get());
  // The unit shows its armature at half size, while the preview checked below keeps it at full
  // size.
  EXPECT_FLOAT_EQ(shooter->GetArmature()->scaleX(), 0.5f);
  EXPECT_EQ(shooter->GetState(), Creature::s_nStateStart);
  EXPECT_EQ(shooter->GetArmature()->currentAnimation(), "start");

  const RefPtr<Unit> striker = Unit::CreateUnit(kStriker);
  ASSERT_NE(striker, nullptr);
  EXPECT_EQ(striker->GetBulletCount(), Unit::s_nUnlimitedBullets);

  // No record, a type outside the table, a skeleton without the kind's armature: no unit.
  ::testing::internal::CaptureStderr();
  // Id 42 has no record. The missing armature is reported on stderr, which is captured here both
  // to check the message and to keep it out of the test's output.
  for (const int id : {42, kNoKind, kNoArmature}) {
    EXPECT_EQ(Unit::CreateUnit(id), nullptr) << "id " << id;
    EXPECT_EQ(Unit::CreatePreview(id), nullptr) << "id " << id;
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "Image/Unit/Gun2/skeleton.xml: builds no armature 'UnitGun2'"),
            std::string::npos);

  const RefPtr<engine::Node> preview = Unit::CreatePreview(kShooter);
  auto* armature = dynamic_cast<engine::Armature*>(preview.get());
  ASSERT_NE(armature, nullptr);
  EXPECT_EQ(armature->currentAnimation(), "idle");
  EXPECT_FLOAT_EQ(armature->scaleX(), 1.0f);
}

TEST_F(UnitTest, WaitsOutItsAppearingThenAttacksAtOnce) {
  ASSERT_TRUE(Enter());
  ASSERT_NE(AddEnemy({250, 100}), nullptr);
  const RefPtr<Unit> unit = Place(kShooter);
  ASSERT_NE(unit, nullptr);

  const int idleAfter = StepUntil(*unit, Creature::s_nStateIdle, 2 * kAnimationFrames);
  // The appearing must play out first: one frame of slack is allowed against the 12 of "start", so
  // becoming idle before frame 11 fails.
  ASSERT_GE(idleAfter, kAnimationFrames - 1);
  // The ray starts 20 above the unit's own position of (100, 100).
  EXPECT_EQ(unit->GetFireOrigin(), (engine::Vec2{100, 120}));
  EXPECT_TRUE(unit->IsInAttack());
  EXPECT_FLOAT_EQ(unit->GetAttackCooldown(), 0.0f);  // it did not run during "start"
  step();
  EXPECT_EQ(unit->GetState(), Creature::s_nStateAttack);
  EXPECT_EQ(unit->GetArmature()->currentAnimation(), "attack");
  // Double speed, matching the record's attackRate of 2.
  EXPECT_FLOAT_EQ(unit->GetArmature()->speedScale(), 2.0f);
}

TEST_F(UnitTest, ShootsSpendsAndWaitsForAReload) {
  ASSERT_TRUE(Enter(battle_test::kFirstStage));
  CountNeedReload();
  // A life of 1000 keeps the target standing through the whole test; its death would stop the
  // attacks.
  const RefPtr<StandingEnemy> enemy = AddEnemy({250, 100}, 1000);
  ASSERT_NE(enemy, nullptr);
  const RefPtr<Unit> unit = Place(kShooter);
  ASSERT_NE(unit, nullptr);

  ASSERT_GT(StepUntil(*unit, Creature::s_nStateAttack, 2 * kAnimationFrames), 0);
  // "attack" at double speed: its event comes 3 frames in, the first of two bullets.
  step(3);
  EXPECT_EQ(unit->GetBulletCount(), 1);
  EXPECT_EQ(Count(Bullet::s_nType), 1u);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, kAnimationFrames), 0);
  EXPECT_FLOAT_EQ(unit->GetArmature()->speedScale(), 1.0f);

  // A second attack a second after the first empties the magazine; the first bullet has hit.
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateAttack, 60), 0);
  // One hit of 10 and no bullet left over: the second attack has started but has not reached its
  // event, 3 frames in.
  EXPECT_EQ(enemy->hits, (std::vector<float>{10}));
  EXPECT_EQ(Count(Bullet::s_nType), 0u);
  step(3);
  EXPECT_EQ(unit->GetBulletCount(), 0);
  EXPECT_FALSE(unit->CanAttack());
  ParticleBase* effect = unit->GetReloadEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->isVisible());
  EXPECT_EQ(effect->position(), (engine::Vec2{0, 60}));
  EXPECT_EQ(needReload_, 1);

  // Empty, it waits: the cool-down stands still and no attack starts.
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, kAnimationFrames), 0);
  const float cooldown = unit->GetAttackCooldown();
  // 120 frames are 2 s, twice the attackTime of 1, so a cool-down still running would have changed
  // by now.
  step(120);
  EXPECT_EQ(unit->GetState(), Creature::s_nStateIdle);
  EXPECT_FLOAT_EQ(unit->GetAttackCooldown(), cooldown);

  // The state changes and the effect hides within the call itself, before another frame. The full
  // magazine is checked once the reload animation has given way to idle, with the cool-down at 0
  // so that the next frame attacks.
  unit->Reload();
  EXPECT_EQ(unit->GetState(), Creature::s_nStateReload);
  EXPECT_FALSE(effect->isVisible());
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, 2 * kAnimationFrames), 0);
  EXPECT_EQ(unit->GetBulletCount(), 2);
  EXPECT_FLOAT_EQ(unit->GetAttackCooldown(), 0.0f);
  step();
  EXPECT_EQ(unit->GetState(), Creature::s_nStateAttack);

  // The next empty magazine shows the same effect again, and tells the guide again.
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, kAnimationFrames), 0);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateAttack, 60), 0);
  step(3);
  // The same pointer as before: the effect is kept hidden between uses rather than made anew.
  EXPECT_EQ(unit->GetReloadEffect(), effect);
  EXPECT_TRUE(effect->isVisible());
  EXPECT_EQ(needReload_, 2);
}

TEST_F(UnitTest, ReloadNeedsAnEmptyMagazineAndOnlyTheFirstStageTellsTheGuide) {
  ASSERT_TRUE(Enter(battle_test::kLaterStage));
  CountNeedReload();
  const RefPtr<Unit> unit = Place(kShooter);
  ASSERT_NE(unit, nullptr);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, 2 * kAnimationFrames), 0);
  // The magazine still holds 2, so the call is ignored and the unit stays idle.
  unit->Reload();
  EXPECT_EQ(unit->GetState(), Creature::s_nStateIdle);

  unit->CostBullet(1);
  EXPECT_EQ(unit->GetBulletCount(), 1);
  // Costing 5 with 1 left stops at 0. A negative count could be mistaken for a special value or
  // fail a test for empty.
  unit->CostBullet(5);
  EXPECT_EQ(unit->GetBulletCount(), 0);
  ASSERT_NE(unit->GetReloadEffect(), nullptr);
  // The effect appears on this stage too; it is the guide's event alone that is held back.
  EXPECT_EQ(needReload_, 0);
  unit->Reload();
  EXPECT_EQ(unit->GetState(), Creature::s_nStateReload);
}

TEST_F(UnitTest, AnEnemyLeavingTheRayLetsTheAttackRunOut) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> enemy = AddEnemy({250, 100});
  ASSERT_NE(enemy, nullptr);
  const RefPtr<Unit> unit = Place(kStriker);
  ASSERT_NE(unit, nullptr);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateAttack, 2 * kAnimationFrames), 0);
  // Moves the enemy 200 above the ray in mid-attack. The next frame sees the ray empty, yet the
  // animation plays to its end before the unit turns idle.
  enemy->setPosition({250, 300});
  step();
  EXPECT_FALSE(unit->IsInAttack());
  EXPECT_EQ(unit->GetState(), Creature::s_nStateAttack);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, kAnimationFrames), 0);
  step(90);
  EXPECT_EQ(unit->GetState(), Creature::s_nStateIdle);
}

TEST_F(UnitTest, AShieldStrikesEveryEnemyOnItsRay) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> near = AddEnemy({250, 100});
  const RefPtr<StandingEnemy> far = AddEnemy({390, 100});
  // Its centre is 320 from the unit, against 290 for the far one that is still hit.
  const RefPtr<StandingEnemy> beyond = AddEnemy({420, 100});  // its box starts past the reach
  const RefPtr<StandingEnemy> above = AddEnemy({250, 200});
  const RefPtr<Unit> unit = Place(kStriker);
  ASSERT_NE(unit, nullptr);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateAttack, 2 * kAnimationFrames), 0);
  ASSERT_GT(StepUntil(*unit, Creature::s_nStateIdle, kAnimationFrames), 0);
  EXPECT_EQ(near->hits, (std::vector<float>{7}));
  EXPECT_EQ(far->hits, (std::vector<float>{7}));
  EXPECT_TRUE(beyond->hits.empty());
  EXPECT_TRUE(above->hits.empty());
  EXPECT_EQ(unit->GetBulletCount(), Unit::s_nUnlimitedBullets);
}

TEST_F(UnitTest, AKilledUnitCountsAsLostAndStaysUntilItsFade) {
  struct Case {
    bool killed;
    int lost;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    ASSERT_TRUE(Enter());
    const RefPtr<Unit> unit = Place(kShooter);
    ASSERT_NE(unit, nullptr);
    step(2);
    if (c.killed) {
      // Damage equal to the remaining life kills, leaving 0. This path counts a lost unit;
      // BeDelete reaches the same dying state without counting one.
      unit->BeHurt(nullptr, 50);  // exactly its life
    } else {
      unit->BeDelete();
    }
    EXPECT_EQ(unit->GetState(), Creature::s_nStateDie) << "killed " << c.killed;
    EXPECT_EQ(battle().GetLoseUnitNum(), c.lost) << "killed " << c.killed;
    EXPECT_TRUE(unit->GetCollider().empty());
    EXPECT_EQ(unit->GetArmature()->currentAnimation(), "die");

    // Dying, it refuses hits and states, a reload included.
    unit->BeHurt(nullptr, 50);
    unit->Reload();
    unit->SetState(Creature::s_nStateIdle);
    EXPECT_EQ(unit->GetState(), Creature::s_nStateDie);
    EXPECT_EQ(battle().GetLoseUnitNum(), c.lost);

    // "die" (0.2 s) and the fade (0.5 s), then it leaves the battle.
    step(kAnimationFrames + 25);
    EXPECT_EQ(battle().GetThing(unit->GetID()), unit.get()) << "killed " << c.killed;
    step(15);
    EXPECT_EQ(battle().GetThing(unit->GetID()), nullptr) << "killed " << c.killed;
    EXPECT_EQ(unit->parent(), nullptr);
  }
}

TEST_F(UnitTest, AUnitOnlyTheBattleHoldsGoesWithItsFade) {
  ASSERT_TRUE(Enter());
  int id = 0;
  {
    // This reference ends with the block, leaving the battle as the holder; the id is kept to find
    // the unit again.
    const RefPtr<Unit> unit = Place(kShooter);
    ASSERT_NE(unit, nullptr);
    id = unit->GetID();
  }
  step(2);
  auto* unit = dynamic_cast<Unit*>(battle().GetThing(id));
  ASSERT_NE(unit, nullptr);
  unit->BeDelete();
  // The fade may destroy the unit, so the pointer above must not be used from here on. The checks
  // go by id and type.
  step(kAnimationFrames + 40);
  EXPECT_EQ(battle().GetThing(id), nullptr);
  EXPECT_TRUE(battle().GetThingByType(Unit::s_nType).empty());
}

}  // namespace
