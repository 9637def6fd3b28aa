/*
 * Tests effects that play a row of images on a single sprite. The tests step a known number of
 * frames, tell by the sprite's width or frame rectangle which image is showing, and compare the
 * reports collected so far. Frame counts are chosen just before or just after a change of image or
 * the end of a pass, so rounding in the 1/60 s steps does not matter.
 */
#include "fx/ParticleFram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fx/FxTest.h"

namespace {

using ParticleFramTest = fxtest::FxTest;
using fxtest::Reports;
using Type = ParticleBase::MovementEventType;

TEST_F(ParticleFramTest, WithoutFlagsLoopsForeverReportingEachPass) {
  engine::RefPtr<ParticleBase> effect = Add("Loop");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  EXPECT_EQ(ShownWidth(*effect), 4);
  // 7 frames are about 0.117 s, just into the second image.
  step(7);  // 0.1 s a frame
  EXPECT_EQ(ShownWidth(*effect), 6);
  // Frame 17 is one short of a full pass, so nothing has been reported yet.
  step(10);
  EXPECT_TRUE(reports.types.empty());
  step(2);  // one pass is 0.3 s, 18 frames
  EXPECT_EQ(reports.types, std::vector<Type>{Type::LoopComplete});
  step(18);
  EXPECT_EQ(reports.types, (std::vector<Type>{Type::LoopComplete, Type::LoopComplete}));
  EXPECT_EQ(effect->parent(), scene_.get());
}

TEST_F(ParticleFramTest, WithoutLoopOrDeleteSelfPlaysOnceAndStaysOnItsFirstFrame) {
  engine::RefPtr<ParticleBase> effect = Add("Once");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  // 13 frames are about 0.217 s, which is in the third image, 8 pixels wide.
  step(13);
  EXPECT_EQ(ShownWidth(*effect), 8);
  // At frame 19 the pass is over and the sprite is back on the first image, 4 pixels wide.
  step(6);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  EXPECT_EQ(ShownWidth(*effect), 4);
  step(60);
  EXPECT_EQ(reports.types.size(), 1u);
  EXPECT_EQ(effect->parent(), scene_.get());

  // Restarting plays it once more.
  effect->Restart();
  step(19);
  EXPECT_EQ(reports.types, (std::vector<Type>{Type::Complete, Type::Complete}));
}

TEST_F(ParticleFramTest, WithDeleteSelfReportsTheEndAndLeavesItsParent) {
  engine::RefPtr<ParticleBase> effect = Add("OnceDelete");
  ASSERT_NE(effect, nullptr);
  engine::Node* parentAtReport = nullptr;
  int reportCount = 0;
  // The parent is noted inside the callback because the report comes before the removal, and both
  // happen within the same 13 steps.
  effect->setMovementEventCallFunc([&](ParticleBase* reporter, Type type) {
    EXPECT_EQ(type, Type::Complete);
    parentAtReport = reporter->parent();
    ++reportCount;
  });
  step(13);  // two frames, 0.2 s
  EXPECT_EQ(reportCount, 1);
  EXPECT_EQ(parentAtReport, scene_.get());
  EXPECT_EQ(effect->parent(), nullptr);
  EXPECT_EQ(effect->referenceCount(), 1);  // only this test holds it now
  step(30);
  EXPECT_EQ(reportCount, 1);
}

TEST_F(ParticleFramTest, ACallbackMayDropTheEffectItReportsOn) {
  // The callback releases the last outside reference, so the effect must outlive its own report.
  ExpectTheEndReportMayDropTheEffect("OnceDelete", 30);
}

TEST_F(ParticleFramTest, ASingleFrameIsAStillImage) {
  engine::RefPtr<ParticleBase> effect = Add("Still");
  ASSERT_NE(effect, nullptr);
  Reports reports;
  reports.Watch(*effect);
  const engine::Sprite* sprite = SpriteOf(*effect);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->scaleX(), 2.0f);
  EXPECT_EQ(sprite->scaleY(), 3.0f);
  EXPECT_EQ(sprite->rotation(), 30.0f);
  EXPECT_EQ(sprite->position(), engine::Vec2(10, 20));
  // The image is 4 pixels square; scaled by 2 and 3 it measures 8 by 12.
  EXPECT_EQ(effect->contentSize(), engine::Size(8, 12));
  effect->Restart();
  // With one image there is nothing to animate, so even a restart starts no action, and no end is
  // ever reported.
  EXPECT_EQ(sprite->runningActionCount(), 0u);
  step(60);
  EXPECT_TRUE(reports.types.empty());
  EXPECT_EQ(effect->parent(), scene_.get());
}

TEST_F(ParticleFramTest, FrameEventsReachTheEventCallbackOfTheirOwnEffect) {
  // Two effects with the same id play in step, so an event that reached the wrong one would trip
  // the reporter check and add extra names.
  engine::RefPtr<ParticleBase> first = Add("Fire");
  engine::RefPtr<ParticleBase> second = Add("Fire");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::vector<std::string> firstEvents;
  std::vector<std::string> secondEvents;
  first->setEventCallFunc([&](ParticleBase* reporter, const std::string& name) {
    EXPECT_EQ(reporter, first.get());
    firstEvents.push_back(name);
  });
  second->setEventCallFunc([&](ParticleBase* reporter, const std::string& name) {
    EXPECT_EQ(reporter, second.get());
    secondEvents.push_back(name);
  });
  step(5);
  EXPECT_TRUE(firstEvents.empty());
  // 40 frames are about 0.667 s, which covers the marks at 0.1, 0.2, 0.4 and 0.5 s; the next is
  // due at 0.7 s.
  step(35);  // the marked frames show at 0.1 and 0.2 s of each 0.3 s pass
  const std::vector<std::string> expected{"fire1", "fire2", "fire1", "fire2"};
  EXPECT_EQ(firstEvents, expected);
  EXPECT_EQ(secondEvents, expected);

  // A paused effect hears nothing, though its sprite goes on playing.
  second->pause();
  // Frame 55 is about 0.917 s, so the marks at 0.7 and 0.8 s bring the first effect to six while
  // the paused one stays at four.
  step(15);
  EXPECT_EQ(firstEvents.size(), 6u);
  EXPECT_EQ(secondEvents.size(), 4u);
}

TEST_F(ParticleFramTest, TakesItsFramesFromASheet) {
  engine::RefPtr<ParticleBase> effect = Add("Sheet");
  ASSERT_NE(effect, nullptr);
  const engine::Sprite* sprite = SpriteOf(*effect);
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->spriteFrame(), nullptr);
  EXPECT_EQ(sprite->spriteFrame()->rect().origin.x, 0.0f);
  // After 0.1 s the sprite moves on to the frame that starts 4 pixels into the 8 pixel wide sheet.
  step(7);
  EXPECT_EQ(sprite->spriteFrame()->rect().origin.x, 4.0f);
  // The sheet stays loaded for the next one.
  EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrame("b"), nullptr);
  EXPECT_NE(Add("Sheet"), nullptr);
}

TEST_F(ParticleFramTest, HandsAnchorPointAndOpacityToItsSprite) {
  engine::RefPtr<ParticleBase> effect = Add("Loop");
  ASSERT_NE(effect, nullptr);
  engine::Node* asNode = effect.get();
  // The anchor is only passed on, and the effect's own stays at (0, 0); the opacity is both passed
  // on and kept.
  asNode->setAnchorPoint({0.0f, 1.0f});
  asNode->setOpacity(128);
  const engine::Sprite* sprite = SpriteOf(*effect);
  EXPECT_EQ(sprite->anchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(sprite->opacity(), 128);
  EXPECT_EQ(effect->anchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(effect->opacity(), 128);
}

}  // namespace
