// The kinds' own attacks on the fixture skeletons of tests/fixtures/battle and tests/fixtures/hud.
#include "battle/unit/UnitKinds.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/Bullet.h"
#include "game/ui/HudTest.h"

namespace {

using battle_test::StandingEnemy;
using engine::RefPtr;

// Units of tests/fixtures/hud/Config/UnitConfig.xml.
constexpr int kGun = 11;     // magazine 1
constexpr int kSplit = 12;   // magazine 5
constexpr int kLaser = 13;   // magazine 3, strikes for 5; its effect raises five events
constexpr int kFlamer = 14;  // magazine 2, strikes for 4; its effect raises three events
constexpr int kStartFrames = 12;

class UnitKindsTest : public hud_test::HudTest {
 protected:
  // Returns null when no unit can be made of the id. The battle must have been entered first,
  // since the unit joins its main layer. The returned reference keeps the unit alive whatever the
  // battle later does with it.
  RefPtr<Unit> Place(int id) {
    RefPtr<Unit> unit = Unit::CreateUnit(id);
    if (!unit) return nullptr;
    unit->setPosition({100, 100});
    battle().AddToMainLayer(0, unit);
    return unit;
  }
  // Built afresh from the battle's table at each call. The pointers are borrowed, so take them
  // again after a step, when a bullet may have hit and gone.
  std::vector<Bullet*> Bullets() {
    std::vector<Bullet*> bullets;
    for (const auto& [id, thing] : battle().GetThingByType(Bullet::s_nType)) {
      bullets.push_back(dynamic_cast<Bullet*>(thing));
    }
    return bullets;
  }
};

TEST_F(UnitKindsTest, AGunWithAMagazineOfOneFiresTwoBulletsAndShowsReload) {
  ASSERT_TRUE(Enter());
  const RefPtr<StandingEnemy> enemy = AddEnemy({250, 100}, 1000);
  const RefPtr<Unit> unit = Place(kGun);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetArmature()->armatureName(), "UnitGun1");
  // Twelve frames of appearing, then one more in which the attack starts.
  step(kStartFrames + 1);
  ASSERT_EQ(unit->GetState(), Creature::s_nStateAttack);

  // "fire1" four frames in: a free shot from (53, 33).
  step(4);
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_EQ(Bullets()[0]->GetDirect(), (engine::Vec2{1, 0}));
  EXPECT_EQ(unit->GetBulletCount(), 1);
  EXPECT_EQ(unit->GetReloadEffect(), nullptr);
  // "fire2" at eight: the magazine's one bullet, and a second shot.
  step(4);
  // The first bullet is still flying after four more frames, so both are counted; "fire1" cost
  // nothing and "fire2" took the magazine from 1 to 0.
  EXPECT_EQ(Bullets().size(), 2u);
  EXPECT_EQ(unit->GetBulletCount(), 0);
  ASSERT_NE(unit->GetReloadEffect(), nullptr);
  EXPECT_TRUE(unit->GetReloadEffect()->isVisible());

  // Long enough for both bullets to cross the 150 units to the enemy, whose life of 1000 outlasts
  // two hits of 10.
  step(30);
  EXPECT_EQ(enemy->hits, (std::vector<float>{10, 10}));
  EXPECT_FALSE(unit->CanAttack());
}

TEST_F(UnitKindsTest, ADoubleScatterGunFiresFourBulletsAnEventForOneOfItsMagazine) {
  ASSERT_TRUE(Enter());
  ASSERT_NE(AddEnemy({250, 100}, 1000), nullptr);
  const RefPtr<Unit> unit = Place(kSplit);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetArmature()->armatureName(), "UnitSplit2");
  int frames = 0;
  // Stops at the first frame with bullets, before they can hit, and gives up after 36 frames, so a
  // gun that never fires fails the size check instead of hanging the test.
  while (Bullets().empty() && frames < 3 * kStartFrames) {
    step();
    ++frames;
  }
  const std::vector<Bullet*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 4u);
  EXPECT_EQ(unit->GetBulletCount(), 4);
  std::vector<engine::Vec2> directions;
  directions.reserve(bullets.size());
  for (const Bullet* bullet : bullets) directions.push_back(bullet->GetDirect());
  // Two bullets fly straight and two go 30 degrees to either side: cos 30 is 0.8660254 and sin 30
  // is 0.5. The comparison also depends on the order in which the battle lists them.
  EXPECT_EQ(directions,
            (std::vector<engine::Vec2>{{1, 0}, {1, 0}, {0.8660254f, 0.5f}, {0.8660254f, -0.5f}}));
}

TEST_F(UnitKindsTest, EffectKindsStrikeOnEveryEventOfTheirEffectAndStayIdle) {
  struct Case {
    int unit;
    const char* armature;
    float damage;
    std::vector<int> magazine;  // after each strike: a laser spends first, a flame never
  };
  for (const Case& c :
       {Case{kLaser, "UnitLaser1", 5, {2, 1, 0, 0, 0}}, Case{kFlamer, "UnitFire1", 4, {2, 2, 2}}}) {
    SCOPED_TRACE(c.armature);
    ASSERT_TRUE(Enter());
    const RefPtr<StandingEnemy> near = AddEnemy({250, 100}, 1000);
    const RefPtr<StandingEnemy> far = AddEnemy({380, 100}, 1000);
    const RefPtr<Unit> unit = Place(c.unit);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->GetArmature()->armatureName(), c.armature);

    std::vector<int> magazine;
    // Notes the magazine in each frame that adds a hit. For the laser, 3 falls to 2, 1, 0 and the
    // last two events still strike at 0, giving five hits of 5. Two strikes within one frame would
    // leave fewer notes than hits and fail the comparison below.
    for (int frame = 0; frame < 60; ++frame) {
      const size_t before = near->hits.size();
      step();
      EXPECT_NE(unit->GetState(), Creature::s_nStateAttack);
      if (near->hits.size() > before) magazine.push_back(unit->GetBulletCount());
    }
    EXPECT_EQ(magazine, c.magazine);
    EXPECT_EQ(near->hits, std::vector<float>(c.magazine.size(), c.damage));
    EXPECT_EQ(far->hits, std::vector<float>(c.magazine.size(), c.damage));
    EXPECT_EQ(unit->GetState(), Creature::s_nStateIdle);
    // Only the laser runs empty, and shows it.
    const bool empty = c.magazine.back() == 0;
    // The null test comes first because a unit that has not run empty may have no effect at all.
    EXPECT_EQ(unit->GetReloadEffect() != nullptr && unit->GetReloadEffect()->isVisible(), empty);
    EXPECT_TRUE(Bullets().empty());
  }
}

TEST_F(UnitKindsTest, ADyingLaserRefusesItsAttack) {
  ASSERT_TRUE(Enter());
  const RefPtr<Unit> unit = Place(kLaser);
  ASSERT_NE(unit, nullptr);
  unit->BeDelete();
  // Counted after BeDelete, so an effect added by the refused attack would show as one child more.
  const size_t children = unit->children().size();
  unit->SetState(Creature::s_nStateAttack);
  EXPECT_EQ(unit->children().size(), children);
  EXPECT_EQ(unit->GetState(), Creature::s_nStateDie);
}

}  // namespace
