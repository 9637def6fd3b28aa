#include "battle/Creature.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {

using engine::RefPtr;

constexpr engine::Color3B kRed{255, 0, 0};

// Keeps the states it is asked for and counts its deaths, as a side's SetState would.
class TestCreature : public Creature {
 public:
  static RefPtr<TestCreature> create(float life) {
    RefPtr<TestCreature> creature = engine::initOrNull(new TestCreature);
    if (creature) creature->SetInitLife(life);
    return creature;
  }
  void SetState(int state) override {
    // Refusing any state after death makes dying final, and the refused requests stay out of the
    // record.
    if (GetState() == s_nStateDie) return;
    requested.push_back(state);
    StoreState(state);
  }
  void OnHurtDie() override { ++deaths; }

  std::vector<int> requested;
  int deaths = 0;
};

using CreatureTest = engine::testing::EngineTest;

TEST_F(CreatureTest, LifeAndItsShare) {
  const RefPtr<TestCreature> creature = TestCreature::create(0);
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->GetState(), Creature::s_nStateNone);
  // A maximum life of zero must give a share of 0, not the result of dividing zero by zero.
  EXPECT_FLOAT_EQ(creature->GetLifePer(), 0.0f);
  creature->SetInitLife(80);
  EXPECT_FLOAT_EQ(creature->GetMaxLife(), 80);
  creature->BeHurt(nullptr, 20);
  EXPECT_FLOAT_EQ(creature->GetCurLife(), 60);
  EXPECT_FLOAT_EQ(creature->GetLifePer(), 0.75f);
  // The damage is taken as it is given, healing included.
  creature->BeHurt(nullptr, -30);
  // Healing is not capped: 60 + 30 gives 90, above the maximum of 80.
  EXPECT_FLOAT_EQ(creature->GetCurLife(), 90);
  EXPECT_TRUE(creature->requested.empty());
}

// What the battle's searches hurt: a creature is one through either view of it, a plain thing
// is none.
TEST_F(CreatureTest, OnlyACreatureIsOne) {
  const RefPtr<TestCreature> creature = TestCreature::create(10);
  const RefPtr<Thing> plain = Thing::create();
  ASSERT_TRUE(creature && plain);
  Thing* thing = creature.get();
  const Thing* seen = creature.get();
  EXPECT_EQ(thing->AsCreature(), creature.get());
  EXPECT_EQ(seen->AsCreature(), creature.get());
  EXPECT_EQ(plain->AsCreature(), nullptr);
  EXPECT_EQ(static_cast<const Thing&>(*plain).AsCreature(), nullptr);
}

TEST_F(CreatureTest, AHitFlashesRedUntilATenthAfterTheLastHit) {
  const RefPtr<TestCreature> creature = TestCreature::create(100);
  ASSERT_NE(creature, nullptr);
  const RefPtr<engine::Sprite> skin = engine::Sprite::create();
  creature->addChild(skin);
  scene_->addChild(creature);

  creature->BeHurt(nullptr, 1);
  EXPECT_EQ(creature->color(), kRed);
  EXPECT_EQ(skin->displayedColor(), kRed);  // the flash tints the children too
  step(4);                                  // 0.067 s
  creature->BeHurt(nullptr, 1);
  step(5);  // 0.083 s after the second hit, 0.15 s after the first
  EXPECT_EQ(creature->color(), kRed);
  // Seven frames after the second hit make 0.117 s, past the tenth. The first hit's timer would
  // have ended the flash earlier, so each hit must restart it.
  step(2);
  EXPECT_EQ(creature->color(), engine::colors::kWhite);
  EXPECT_EQ(skin->displayedColor(), engine::colors::kWhite);
}

TEST_F(CreatureTest, DeathAtZeroIsFinal) {
  struct Case {
    float life;
    float damage;
    bool dies;
  };
  // 49.5 of 50 leaves half a point and the creature lives; exactly zero and far below zero both
  // kill, once.
  for (const Case& c : {Case{50, 49.5f, false}, Case{50, 50, true}, Case{50, 500, true}}) {
    const RefPtr<TestCreature> creature = TestCreature::create(c.life);
    ASSERT_NE(creature, nullptr);
    creature->BeHurt(nullptr, c.damage);
    EXPECT_EQ(creature->deaths, c.dies ? 1 : 0) << "damage " << c.damage;
    EXPECT_EQ(creature->GetState(), c.dies ? Creature::s_nStateDie : Creature::s_nStateNone)
        << "damage " << c.damage;
  }

  // A dying creature ignores hits: no second death, no flash, no loss of life.
  const RefPtr<TestCreature> dying = TestCreature::create(10);
  ASSERT_NE(dying, nullptr);
  scene_->addChild(dying);
  dying->BeHurt(nullptr, 10);
  // Ten frames let the fatal hit's own flash fade, so red after the next hit could come only from
  // that hit.
  step(10);
  ASSERT_EQ(dying->color(), engine::colors::kWhite);
  dying->BeHurt(nullptr, 10);
  EXPECT_EQ(dying->color(), engine::colors::kWhite);
  EXPECT_FLOAT_EQ(dying->GetCurLife(), 0);
  EXPECT_EQ(dying->deaths, 1);
  EXPECT_EQ(dying->requested, (std::vector<int>{Creature::s_nStateDie}));
}

}  // namespace
