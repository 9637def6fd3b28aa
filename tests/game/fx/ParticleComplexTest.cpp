/*
 * Tests effects built from several parts, each shown after its own delay. The tests step frames
 * and watch the entries of GetSingles, the child count and the end report, which comes once all
 * parts are done. With the delete flag the effect leaves its parent one step after that report;
 * without it the effect stays and can be restarted.
 */
#include "fx/ParticleComplex.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/fx/FxTest.h"

namespace {

using ParticleComplexTest = fxtest::FxTest;
using fxtest::Reports;
using Type = ParticleBase::MovementEventType;

// Casting to a reference throws if the effect is of another type; callers check for null first,
// since the pointer is dereferenced here.
const ParticleComplex& AsComplex(const engine::RefPtr<ParticleBase>& effect) {
  return dynamic_cast<const ParticleComplex&>(*effect);
}

TEST_F(ParticleComplexTest, ShowsEachPartAfterItsDelayAndEndsWhenAllHaveEnded) {
  engine::RefPtr<ParticleBase> effect = Add("Pair");
  ASSERT_NE(effect, nullptr);
  const ParticleComplex& complex = AsComplex(effect);
  int reportCount = 0;
  int reportFrame = -1;
  engine::Node* parentAtReport = nullptr;
  int frame = 0;
  effect->setMovementEventCallFunc([&](ParticleBase* reporter, Type type) {
    EXPECT_EQ(type, Type::Complete);
    ++reportCount;
    reportFrame = frame;
    parentAtReport = reporter->parent();
  });

  step(1);
  ++frame;
  ASSERT_EQ(effect->childCount(), 1u);
  EXPECT_NE(complex.GetSingles()[0].effect, nullptr);
  EXPECT_EQ(complex.GetSingles()[0].count, 1);
  // Stops at frame 29, just before the second part's delay of 0.5 s, which is 30 frames.
  for (; frame < 29; ++frame) step(1);
  EXPECT_EQ(complex.GetSingles()[1].effect, nullptr);  // 0.48 s
  EXPECT_EQ(complex.GetSingles()[1].count, 0);
  // The first part has played to its end (0.3 s) and stays, done.
  EXPECT_TRUE(complex.GetSingles()[0].done);
  // A finished part gives up its entry's reference, yet its effect remains a child of the whole.
  EXPECT_EQ(complex.GetSingles()[0].effect, nullptr);
  EXPECT_EQ(effect->childCount(), 1u);
  for (; frame < 31; ++frame) step(1);
  const engine::RefPtr<ParticleBase> second = complex.GetSingles()[1].effect;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->position(), engine::Vec2(10, 0));
  EXPECT_EQ(second->scaleX(), 2.0f);
  EXPECT_EQ(effect->childCount(), 2u);

  // The frame is counted before the step here, so that a report made during the step records that
  // step's own number. The limit of 120 ends the loop if no report comes.
  while (reportCount == 0 && frame < 120) {
    ++frame;
    step(1);
  }
  ASSERT_EQ(reportCount, 1);
  // The second part plays 0.3 s (18 frames) from its half-second delay.
  EXPECT_GE(reportFrame, 47);
  // 30 frames of delay and 18 of play make 48; one frame less is allowed for rounding.
  EXPECT_LE(reportFrame, 48);
  EXPECT_EQ(parentAtReport, scene_.get());
  EXPECT_EQ(effect->parent(), scene_.get());
  step(1);
  EXPECT_EQ(effect->parent(), nullptr);
  EXPECT_EQ(reportCount, 1);
}

TEST_F(ParticleComplexTest, WithoutDeleteSelfReportsAndStays) {
  engine::RefPtr<ParticleBase> effect = Add("PairKeep");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  // 90 frames are 1.5 s, well past the 0.8 s at which the second part ends.
  step(90);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  EXPECT_EQ(effect->parent(), scene_.get());
  // The second part removed itself; the first stays on its first frame.
  EXPECT_EQ(effect->childCount(), 1u);

  // Restarting removes the children and zeroes the counts at once; the parts come back with the
  // following steps.
  effect->Restart();
  EXPECT_EQ(effect->childCount(), 0u);
  EXPECT_EQ(AsComplex(effect).GetSingles()[0].count, 0);
  step(90);
  EXPECT_EQ(reports.types, (std::vector<Type>{Type::Complete, Type::Complete}));
}

TEST_F(ParticleComplexTest, ACallbackMayDropTheEffectItReportsOn) {
  // Ending through a part's report, and through a part that cannot be built.
  for (const char* id : {"Pair", "PairKeep", "ComplexOfMissingImage"}) {
    // Names the id in any failure inside the shared helper.
    SCOPED_TRACE(id);
    ExpectTheEndReportMayDropTheEffect(id, 90);
  }
}

TEST_F(ParticleComplexTest, WithLoopIgnoresTheReportsOfItsParts) {
  engine::RefPtr<ParticleBase> effect = Add("PairLoop");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  step(90);
  EXPECT_TRUE(reports.types.empty());
  // The part's own end is ignored as well, so it is not marked done and stays a child.
  EXPECT_FALSE(AsComplex(effect).GetSingles()[0].done);
  EXPECT_EQ(effect->childCount(), 1u);
}

TEST_F(ParticleComplexTest, APartThatCannotBeBuiltCountsAsDone) {
  engine::RefPtr<ParticleBase> effect = Add("ComplexOfMissingImage");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  // The failed part is counted as done in the first step, which completes the effect; removal
  // follows in the second.
  step(1);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  EXPECT_TRUE(AsComplex(effect).GetSingles()[0].done);
  step(1);
  EXPECT_EQ(effect->parent(), nullptr);
}

TEST_F(ParticleComplexTest, HandsItsAnchorPointToItsParts) {
  engine::RefPtr<ParticleBase> effect = Add("Pair");
  ASSERT_NE(effect, nullptr);
  // The first part does not exist until a frame has been stepped.
  step(1);
  static_cast<engine::Node*>(effect.get())->setAnchorPoint({0.0f, 1.0f});
  const engine::RefPtr<ParticleBase> first = AsComplex(effect).GetSingles()[0].effect;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SpriteOf(*first)->anchorPoint(), engine::Vec2(0, 1));
  // Frame 32 is past the second part's delay but before its end near frame 48, when its entry
  // would be cleared.
  step(31);  // a part that comes later gets it too
  const engine::RefPtr<ParticleBase> second = AsComplex(effect).GetSingles()[1].effect;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(SpriteOf(*second)->anchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(effect->anchorPoint(), engine::Vec2(0, 0));
}

}  // namespace
