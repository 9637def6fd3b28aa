/*
 * Plays single enemies against placed units in a stage where nothing spawns by itself, and checks
 * walking, freezing, attacking and dying. Tests place units and enemies at chosen distances on one
 * lane, step whole frames and read back states, life, coins and effects. Most timings follow from
 * 60 frames a second and from the distance at which an enemy stops walking and attacks. Enemies
 * and units belong to the battle, so references to them hold only until they leave it.
 */
#include "battle/enemy/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameMainLayer.h"
#include "battle/Coin.h"
#include "battle/Unit.h"
#include "battle/enemy/EnemyKinds.h"
#include "game/battle/EnemyBattleTest.h"

namespace {

using enemy_test::kSecond;
using engine::RefPtr;

constexpr int kEnemyType = 1;
constexpr int kCoinType = 3;
constexpr int kEffectGroup = 3;
// The height of the middle lane, so enemies and units placed by default meet on one line.
constexpr float kLane = 240.0f;

// The fixture's unit that stands and looks at nothing.
constexpr int kStandingUnit = 1;

class EnemyTest : public enemy_test::EnemyBattleTest {
 protected:
  void SetUp() override {
    EnemyBattleTest::SetUp();
    Enter(enemy_test::kStageQuiet);
  }

  // An enemy of the record `id` at x on the test lane, in the battle.
  Enemy& Place(int id, float x) {
    // The local pointer is dropped on return and the battle's layer keeps the enemy alive. A test
    // that waits for its removal must save the id beforehand.
    RefPtr<Enemy> enemy = Enemy::CreateEnemy(id);
    EXPECT_NE(enemy, nullptr) << "enemy " << id;
    enemy->setPosition({x, kLane});
    battle().AddToMainLayer(0, enemy);
    return *enemy;
  }
  Unit& PlaceUnit(float x, float y = kLane) {
    return EnemyBattleTest::PlaceUnit(kStandingUnit, x, y);
  }
  // Returns a copy of the list, so the nodes in it stay alive while a test looks through them.
  std::vector<RefPtr<engine::Node>> Effects() {
    return static_cast<GameMainLayer*>(battle().GetLayer(1))->GetGroup(kEffectGroup)->children();
  }
  static bool Holds(const std::vector<RefPtr<engine::Node>>& nodes, engine::Vec2 point) {
    return std::any_of(nodes.begin(), nodes.end(), [point](const RefPtr<engine::Node>& node) {
      return node->position() == point;
    });
  }
  // Steps until the enemy has left the battle, at most `frames` frames.
  void StepUntilGone(int id, int frames) {
    for (int frame = 0; frame < frames && battle().GetThing(id) != nullptr; ++frame) step();
  }
};

TEST_F(EnemyTest, ShapesComeOnlyOnceTheEnemyHasWalkedInToX720) {
  Enemy& enemy = Place(1, 770);
  // Saved now, because the enemy is gone by the time its absence is checked.
  const int id = enemy.GetID();
  const auto hitFromTheLeft = [&enemy] {
    return ColliderShape::RayCastThing({0, kLane + 20}, {1, 0}, &enemy, 1000);
  };
  // From 770 to 720 the enemy is on its way in, and a ray along its lane must pass through it.
  while (enemy.position().x > 720) {
    EXPECT_TRUE(enemy.GetCollider().empty()) << "x " << enemy.position().x;
    EXPECT_FALSE(hitFromTheLeft());
    step();
  }
  EXPECT_TRUE(enemy.IsCollidersAdded());
  EXPECT_EQ(enemy.GetCollider().size(), 1u);
  EXPECT_TRUE(hitFromTheLeft());
  step(kSecond);
  EXPECT_EQ(enemy.GetCollider().size(), 1u) << "attached once";
  EXPECT_LT(enemy.position().x, 670);

  // A standing enemy never gets its shapes.
  Enemy& standing = Place(20, 770);
  step(kSecond);
  EXPECT_EQ(standing.position().x, 770);
  EXPECT_TRUE(standing.GetCollider().empty());

  enemy.BeHurt(nullptr, 1000);
  EXPECT_TRUE(enemy.GetCollider().empty()) << "the dead cannot be hit";
  // A drop can split into several coins, so the sum of their values is compared with the enemy's
  // money and not their number.
  int dropped = 0;
  for (const auto& [coinID, coin] : battle().GetThingByType(kCoinType)) {
    dropped += dynamic_cast<Coin&>(*coin).GetValue();
  }
  EXPECT_EQ(dropped, enemy.GetInfo()->money);
  StepUntilGone(id, 2 * kSecond);
  EXPECT_EQ(battle().GetThing(id), nullptr) << "gone after the death and the fade";
}

TEST_F(EnemyTest, FreezingTwiceRestartsTheFreeze) {
  Enemy& enemy = Place(1, 600);
  enemy.BeFreeze(1.0f);
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateFreeze);
  EXPECT_TRUE(enemy.IsFrozen());
  const float x = enemy.position().x;
  // Half a second uses up half of the first freeze, so a restart can be told from a freeze that
  // merely runs on.
  step(kSecond / 2);
  enemy.BeFreeze(1.0f);
  EXPECT_FLOAT_EQ(enemy.GetFreezeTime(), 1.0f);
  EXPECT_EQ(enemy.GetArmature()->currentFrame(), 0.0) << "the freeze animation replays";

  // 0.75 s later the first freeze would have ended a quarter of a second ago, while the second has
  // as much left. The 18 frames that follow bring the second to 63 frames, just past its 60.
  step(kSecond * 3 / 4);  // past the end of the first freeze
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateFreeze);
  step(kSecond * 3 / 10);  // past the end of the second
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateUnFreeze);
  EXPECT_FLOAT_EQ(enemy.GetFreezeTime(), 0.0f);
  EXPECT_TRUE(enemy.IsFrozen()) << "until unFreeze completes";
  EXPECT_FLOAT_EQ(enemy.position().x, x) << "a frozen enemy stands";

  // Twelve frames cover the thaw animation; the enemy counts as frozen until that has finished.
  step(kSecond / 5);
  EXPECT_FALSE(enemy.IsFrozen());
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateMove);
  step();
  EXPECT_LT(enemy.position().x, x);
}

TEST_F(EnemyTest, SomeCannotBeFrozen) {
  Enemy& dead = Place(1, 600);
  dead.BeHurt(nullptr, 1000);
  struct Case {
    Enemy* enemy;
    int state;
  };
  // Enemies 6 and 7 resist freezing and keep walking, and a dying enemy must not be pulled back
  // out of its death.
  for (const Case& c :
       {Case{&Place(6, 600), Creature::s_nStateMove}, Case{&Place(7, 600), Creature::s_nStateMove},
        Case{&dead, Creature::s_nStateDie}}) {
    c.enemy->BeFreeze(2.0f);
    EXPECT_EQ(c.enemy->GetState(), c.state) << "enemy " << c.enemy->GetInfo()->id;
    EXPECT_FALSE(c.enemy->IsFrozen());
    EXPECT_FLOAT_EQ(c.enemy->GetFreezeTime(), 0.0f);
  }
}

TEST_F(EnemyTest, AFrozenEnemyWithAUnitInReachIdlesOutItsCooldownAfterTheThaw) {
  Unit& target = PlaceUnit(500);
  Enemy& enemy = Place(1, 551);
  // Starting at 551, the enemy needs a step or two to come within reach and begin its attack.
  step(2);
  ASSERT_EQ(enemy.GetState(), Creature::s_nStateAttack);
  enemy.BeFreeze(0.1f);
  step(kSecond / 2);  // the freeze and the thaw are over
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateIdle);
  // Being in attack outlasts the attack animation: it also holds while the enemy idles between
  // strikes with a unit in reach.
  EXPECT_TRUE(enemy.IsInAttack());
  EXPECT_FLOAT_EQ(target.GetCurLife(), 100) << "the freeze cut the first attack short";
  step(kSecond);  // the cooldown runs out and the strike lands
  EXPECT_FLOAT_EQ(target.GetCurLife(), 90);
}

// Each kind strikes where its kind says; the attack begins as a unit comes within 30 units of
// the ray's start, at x 550 for a unit at 500.
TEST_F(EnemyTest, EachKindStrikesItsOwnTargets) {
  // The second unit stands 4 units above the first and the third 100 units behind it. Together
  // they tell a strike on one unit from one on a close group and from one that carries along the
  // lane.
  struct Case {
    int id;
    std::vector<bool> struck;  // near unit, second near unit, unit 100 further left
  };
  for (const Case& c :
       {Case{1, {true, true, false}}, Case{8, {true, true, false}}, Case{6, {true, true, false}},
        Case{4, {true, true, true}}, Case{9, {true, false, false}}}) {
    std::vector<Unit*> targets = {&PlaceUnit(500), &PlaceUnit(500, kLane + 4), &PlaceUnit(400)};
    Enemy& enemy = Place(c.id, 560);
    step(kSecond / 2);
    for (size_t i = 0; i < targets.size(); ++i) {
      EXPECT_EQ(targets[i]->GetCurLife() < 100, c.struck[i]) << "enemy " << c.id << " unit " << i;
    }
    // Units and enemy are cleared out before the next case, or its enemy would find old targets
    // and its units would meet an old striker.
    for (Unit* target : targets) target->removeFromParent();
    enemy.removeFromParent();
    step();
  }
}

TEST_F(EnemyTest, TheRockAndTheZapShowTheirEffects) {
  Unit& unit = PlaceUnit(500);
  Enemy& thrower = Place(4, 600);
  step();
  EXPECT_EQ(thrower.GetState(), Creature::s_nStateMove) << "the configured reach decides";
  step(kSecond * 5 / 4);  // in reach after 50 units, then the strike
  const engine::Vec2 at = thrower.position();
  EXPECT_TRUE(Holds(Effects(), {at.x - 25, at.y})) << "Rock, from the thrower's hand";
  thrower.removeFromParent();

  // One frame is enough: the zap strikes on the first update and leaves the zapper idle, with no
  // attack animation to wait for.
  Enemy& zapper = Place(9, 560);
  step();
  EXPECT_TRUE(Holds(zapper.children(), {-18, 90})) << "Wifi, on the zapper";
  EXPECT_TRUE(Holds(Effects(), unit.convertToWorldSpace({30, 90}))) << "WifiEx, on the unit";
  EXPECT_EQ(zapper.GetState(), Creature::s_nStateIdle);
}

TEST_F(EnemyTest, StrikesFollowTheCooldownWhileAUnitIsInReach) {
  Unit& target = PlaceUnit(500);
  Enemy& enemy = Place(1, 560);
  std::vector<int> strikes;
  float life = target.GetCurLife();
  for (int frame = 0; frame < 3 * kSecond; ++frame) {
    step();
    // A strike is recognised by a drop in life between two frames, so its frame number gives the
    // rhythm. Three strikes of 10 take 100 down to 70, and the cooldown keeps them a second apart,
    // give or take a frame.
    if (target.GetCurLife() < life) strikes.push_back(frame);
    life = target.GetCurLife();
  }
  ASSERT_EQ(strikes.size(), 3u);
  EXPECT_NEAR(strikes[1] - strikes[0], kSecond, 1);
  EXPECT_NEAR(strikes[2] - strikes[1], kSecond, 1);
  EXPECT_FLOAT_EQ(target.GetCurLife(), 70);
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateIdle);
}

TEST_F(EnemyTest, AUnitGoneFromTheRaySendsTheEnemyWalking) {
  // While idle: at once.
  Unit& first = PlaceUnit(500);
  Enemy& enemy = Place(1, 560);
  step(kSecond * 3 / 4);
  // The idle phase between strikes has to be reached first, since an enemy in the middle of an
  // attack reacts differently to losing its target.
  ASSERT_EQ(enemy.GetState(), Creature::s_nStateIdle);
  first.removeFromParent();
  step();
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateMove);

  // During the attack: once the attack animation has completed.
  Unit& second = PlaceUnit(enemy.position().x - 80);
  for (int frame = 0; frame < kSecond && enemy.GetState() != Creature::s_nStateAttack; ++frame) {
    step();
  }
  ASSERT_EQ(enemy.GetState(), Creature::s_nStateAttack);
  second.removeFromParent();
  step(2);
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateAttack);
  step(kSecond / 2);
  EXPECT_EQ(enemy.GetState(), Creature::s_nStateMove);
}

TEST_F(EnemyTest, Enemy3BlowsItselfUpWithoutCoinsButDropsThemWhenKilled) {
  Unit& near = PlaceUnit(500);
  Unit& overlapped = PlaceUnit(515, kLane + 10);
  Unit& far = PlaceUnit(400);
  Enemy& bomber = Place(3, 560);
  const int id = bomber.GetID();
  // Effects are counted against this figure, so that exactly one more proves a single explosion.
  const size_t effects = Effects().size();
  step(kSecond / 2);
  EXPECT_EQ(bomber.GetState(), Creature::s_nStateDie);
  // The blast takes 70 from both close units, the one 15 units nearer and 10 higher included, and
  // does not reach the one at 400.
  EXPECT_FLOAT_EQ(near.GetCurLife(), 30);
  EXPECT_FLOAT_EQ(overlapped.GetCurLife(), 30);
  EXPECT_FLOAT_EQ(far.GetCurLife(), 100);
  EXPECT_GT(bomber.GetCurLife(), 0) << "the blast kills whatever the life";
  EXPECT_TRUE(bomber.GetCollider().empty());
  EXPECT_EQ(Effects().size(), effects + 1) << "Explode";
  StepUntilGone(id, 2 * kSecond);
  EXPECT_EQ(battle().GetThing(id), nullptr);
  EXPECT_EQ(Count(kCoinType), 0u);

  // Killed by damage, the same kind explodes too but also pays out. The number of coins varies, so
  // just their presence is checked.
  Enemy& killed = Place(3, 700);
  const size_t before = Effects().size();
  killed.BeHurt(nullptr, 1000);
  EXPECT_GT(Count(kCoinType), 0u);
  EXPECT_EQ(Effects().size(), before + 1) << "Explode again";
}

TEST_F(EnemyTest, NoEnemyForAMissingRecordKindOrArmature) {
  // Kind 2's name holds a skeleton whose only armature has another name.
  engine::ArmatureFactory& factory = engine::ArmatureFactory::shared();
  // The fixture has already loaded a skeleton under this name, which must go before another can
  // take its place.
  factory.removeData("Enemy2");
  const std::string other = std::string(VARNOK_TEST_FIXTURES) + "/armature/";
  ASSERT_TRUE(factory.loadData("Enemy2", other + "skeleton.xml", other + "texture.xml"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Enemy::CreateEnemy(99), nullptr);
  EXPECT_EQ(Enemy::CreateEnemy(10), nullptr);
  EXPECT_EQ(Enemy::CreateEnemy(2), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Each of the three refusals logs a single line, so a missing or doubled message shows up in the
  // count.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
  EXPECT_NE(log.find("no armature 'Enemy2'"), std::string::npos) << log;
  EXPECT_EQ(Count(kEnemyType), 0u);
}

}  // namespace
