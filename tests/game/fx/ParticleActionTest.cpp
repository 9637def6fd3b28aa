/*
 * Tests effects that carry another effect along a scripted path. The outer effect has the moved
 * one as its only child, so the tests read the child's position while they step frames and collect
 * the outer effect's reports. Its flags decide whether it leaves the scene at the end, repeats, or
 * stays to be restarted.
 */
#include "fx/ParticleAction.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/fx/FxTest.h"
#include "support/ExpectNear.h"

namespace {

using ParticleActionTest = fxtest::FxTest;
using engine::testing::expectNear;
using fxtest::Reports;
using Type = ParticleBase::MovementEventType;

// The moved effect.
ParticleBase* MovedOf(const ParticleBase& effect) {
  if (effect.childCount() != 1) return nullptr;
  return dynamic_cast<ParticleBase*>(effect.children()[0].get());
}

// Positions come out of float steps of 1/60 s.
constexpr float kTolerance = 0.01f;

TEST_F(ParticleActionTest, MovesItsEffectAlongTheScriptThenReportsAndLeaves) {
  engine::RefPtr<ParticleBase> effect = Add("Slide");
  ASSERT_NE(effect, nullptr);
  const engine::RefPtr<ParticleBase> moved(MovedOf(*effect));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->position(), engine::Vec2(1, 2));
  Reports reports;
  reports.Watch(*effect);
  step(30);  // the first MoveTo: 0.5 s to (100, 0); the unknown step is left out
  expectNear(moved->position(), {100, 0}, kTolerance);
  // 15 frames are 0.25 s, half of the second move, so y is halfway to 50.
  step(15);
  expectNear(moved->position(), {100, 25}, kTolerance);
  EXPECT_TRUE(reports.types.empty());
  // One frame more than the 15 that remain, so that float rounding cannot leave the script just
  // short of its end.
  step(16);
  expectNear(moved->position(), {100, 50}, kTolerance);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  EXPECT_EQ(effect->parent(), nullptr);
}

TEST_F(ParticleActionTest, WithLoopRunsTheScriptOverAndOver) {
  engine::RefPtr<ParticleBase> effect = Add("SlideLoop");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->contentSize(), engine::Size(8, 12));  // "Still" at scale 1
  Reports reports;
  reports.Watch(*effect);
  // Four passes take 60 frames; the extra one absorbs rounding and is far too short for a fifth.
  step(61);  // 0.25 s a pass
  EXPECT_EQ(reports.types, std::vector<Type>(4, Type::LoopComplete));
  EXPECT_EQ(effect->parent(), scene_.get());
}

TEST_F(ParticleActionTest, WithoutFlagsReportsOnceAndRestartsFromTheOffset) {
  engine::RefPtr<ParticleBase> effect = Add("SlideKeep");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->contentSize(), engine::Size(16, 24));  // "Still" at scale 2
  ParticleBase* moved = MovedOf(*effect);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->scaleX(), 2.0f);
  Reports reports;
  reports.Watch(*effect);
  step(20);
  expectNear(moved->position(), {40, 0}, kTolerance);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  EXPECT_EQ(effect->parent(), scene_.get());

  // The moved effect is back at its offset at once, before any frame is stepped.
  effect->Restart();
  EXPECT_EQ(moved->position(), engine::Vec2(0, 0));
  // 8 frames must leave it on its way, and 12 more make the same 20 that finished the first run.
  step(8);
  EXPECT_GT(moved->position().x, 0.0f);
  EXPECT_LT(moved->position().x, 40.0f);
  step(12);
  EXPECT_EQ(reports.types, (std::vector<Type>{Type::Complete, Type::Complete}));
}

TEST_F(ParticleActionTest, IgnoresAnAnchorPoint) {
  engine::RefPtr<ParticleBase> effect = Add("SlideKeep");
  ASSERT_NE(effect, nullptr);
  // Set through the base type, the anchor still has no effect: the outer effect stays at (0, 0)
  // and the inner sprite keeps its centre.
  static_cast<engine::Node*>(effect.get())->setAnchorPoint({1.0f, 1.0f});
  EXPECT_EQ(effect->anchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(SpriteOf(*MovedOf(*effect))->anchorPoint(), engine::Vec2(0.5f, 0.5f));
}

}  // namespace
