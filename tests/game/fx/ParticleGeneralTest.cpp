/*
 * Checks an effect that keeps spawning other effects while it runs: when each one appears, that it
 * stays put in the world while its emitter moves, and that it is dropped once it has left. The
 * tests add "Trail" to the scene, advance time with step() in frames of 1/60 s, then read
 * GetSpawned() or compare world positions.
 */
#include "fx/ParticleGeneral.h"

#include <gtest/gtest.h>

#include "game/fx/FxTest.h"
#include "support/ExpectNear.h"

namespace {

using engine::testing::expectNear;
using ParticleGeneralTest = fxtest::FxTest;

// Casting to a reference throws std::bad_cast when the effect is of another kind. The pointer
// itself must be non-null, which the tests assert first.
const ParticleGeneral& AsGeneral(const engine::RefPtr<ParticleBase>& effect) {
  return dynamic_cast<const ParticleGeneral&>(*effect);
}

engine::Vec2 WorldOf(const engine::Node& node) {
  return node.parent()->convertToWorldSpace(node.position());
}

// Positions come out of float steps of 1/60 s.
constexpr float kTolerance = 0.01f;

TEST_F(ParticleGeneralTest, SpawnsEachSourceAfterItsRate) {
  engine::RefPtr<ParticleBase> effect = Add("Trail");
  ASSERT_NE(effect, nullptr);
  // 14 steps are 0.233 s, short of the rate of 0.25 s; 16, 31 and 61 steps in total pass one, two
  // and four intervals.
  step(14);
  EXPECT_EQ(effect->childCount(), 0u);
  step(2);  // the first one 0.25 s after start
  ASSERT_EQ(effect->childCount(), 1u);
  step(15);
  EXPECT_EQ(effect->childCount(), 2u);
  step(30);
  EXPECT_EQ(effect->childCount(), 4u);
  // The source's scale is applied to what it spawns.
  EXPECT_EQ(AsGeneral(effect).GetSpawned()[0].effect->scaleX(), 0.5f);
}

TEST_F(ParticleGeneralTest, LeavesATrailThatStaysWhereItWasSpawned) {
  engine::RefPtr<ParticleBase> effect = Add("Trail");
  ASSERT_NE(effect, nullptr);
  step(16);
  ASSERT_EQ(AsGeneral(effect).GetSpawned().size(), 1u);
  const engine::RefPtr<ParticleBase> first = AsGeneral(effect).GetSpawned()[0].effect;
  expectNear(WorldOf(*first), {100, 100}, kTolerance);

  for (int i = 1; i <= 15; ++i) {
    effect->setPosition(100.0f + 10.0f * static_cast<float>(i),
                        100.0f - 2.0f * static_cast<float>(i));
    step(1);
    expectNear(WorldOf(*first), {100, 100}, kTolerance);
  }
  ASSERT_EQ(AsGeneral(effect).GetSpawned().size(), 2u);
  const engine::RefPtr<ParticleBase> second = AsGeneral(effect).GetSpawned()[1].effect;
  const engine::Vec2 spawnedAt = WorldOf(*second);
  EXPECT_GT(spawnedAt.x, 200.0f);

  // A turn and a move of the emitter leave both where they are.
  effect->setRotation(90.0f);
  effect->setPosition(0, 0);
  step(1);
  expectNear(WorldOf(*first), {100, 100}, kTolerance);
  expectNear(WorldOf(*second), spawnedAt, kTolerance);
}

TEST_F(ParticleGeneralTest, ForgetsWhatHasLeftIt) {
  engine::RefPtr<ParticleBase> effect = Add("Trail");
  ASSERT_NE(effect, nullptr);
  step(16);
  ASSERT_EQ(AsGeneral(effect).GetSpawned().size(), 1u);
  engine::RefPtr<ParticleBase> spawned = AsGeneral(effect).GetSpawned()[0].effect;
  spawned->RemoveSelf();
  step(1);
  EXPECT_TRUE(AsGeneral(effect).GetSpawned().empty());
  // The test's own pointer is the last reference, so the emitter has released its own.
  EXPECT_EQ(spawned->referenceCount(), 1);
}

}  // namespace
