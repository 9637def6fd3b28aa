/*
 * Plays short animations on a sprite in a running scene and checks both the frame it shows and the
 * frame information it announces. SetUp registers a custom listener that turns each announcement
 * into a string in heard_, so a test compares one list to verify content, order and absence of
 * repeats. Tests advance time by stepping the core at 60 frames per second and pick step counts
 * that land between the frame changes of walk().
 */
#include "engine/action/Animate.h"

#include <gtest/gtest.h>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class AnimateTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The images are 4, 5 and 6 wide, so the content size alone tells which frame the sprite
    // shows.
    for (int i = 0; i < 3; ++i) {
      frames_.push_back(SpriteFrame::create(Texture::create(Image(4 + i, 4))));
    }
    sprite_ = Sprite::createWithSpriteFrame(frames_[0]);
    scene_->addChild(sprite_);
    // Joins the text and the optional "hit" value: "right" with hit 1 is heard as "right+1", while
    // "left" without one stays "left".
    listener_ = CustomListener::create(kAnimationFrameEvent, [this](void* data) {
      const auto* event = static_cast<const AnimationFrameEvent*>(data);
      EXPECT_EQ(event->sprite, sprite_.get());
      const auto hit = event->info->values.find("hit");
      heard_.push_back(event->info->text +
                       (hit == event->info->values.end() ? "" : "+" + hit->second));
    });
    Core::instance().events().addListener(listener_, 1);
  }
  void TearDown() override {
    // The caches are shared between tests, so names added by one test would still be found by the
    // next.
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    EngineTest::TearDown();
  }

  // Three frames of 0.1, 0.2 and 0.1 s; the first and the last carry information.
  RefPtr<Animation> walk() {
    // The frames change at 0.1 and 0.3 s and the animation ends at 0.4 s.
    RefPtr<Animation> animation = Animation::create();
    EXPECT_TRUE(animation->addFrame(frames_[0], 0.1, {"left", {}}));
    EXPECT_TRUE(animation->addFrame(frames_[1], 0.2));
    EXPECT_TRUE(animation->addFrame(frames_[2], 0.1, {"right", {{"hit", "1"}}}));
    return animation;
  }

  std::vector<RefPtr<SpriteFrame>> frames_;
  RefPtr<Sprite> sprite_;
  RefPtr<CustomListener> listener_;
  std::vector<std::string> heard_;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndAnnouncesTheirInformationInOrder) {
  sprite_->runAction(Animate::create(walk()));
  step();
  EXPECT_EQ(sprite_->spriteFrame(), frames_[0].get());
  EXPECT_EQ(heard_, (std::vector<std::string>{"left"}));
  step(6);  // 0.117 s
  EXPECT_EQ(sprite_->spriteFrame(), frames_[1].get());
  EXPECT_EQ(sprite_->contentSize(), Size(5, 4));
  step(12);  // 0.317 s
  EXPECT_EQ(sprite_->spriteFrame(), frames_[2].get());
  EXPECT_EQ(heard_, (std::vector<std::string>{"left", "right+1"}));
  // 29 steps make 0.483 s, past the end at 0.4 s: the action is gone, the last frame stays and
  // nothing is announced again.
  step(10);
  EXPECT_EQ(sprite_->runningActionCount(), 0u);
  EXPECT_EQ(sprite_->spriteFrame(), frames_[2].get());
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(AnimateTest, CanEndOnTheFirstFrame) {
  RefPtr<Animation> animation = walk();
  animation->setRestoresFirstFrame(true);
  sprite_->runAction(Animate::create(animation));
  // 25 steps make 0.417 s, just past the end. The return to the first frame is silent, so "left"
  // is heard once.
  step(25);
  EXPECT_EQ(sprite_->runningActionCount(), 0u);
  EXPECT_EQ(sprite_->spriteFrame(), frames_[0].get());
  EXPECT_EQ(heard_, (std::vector<std::string>{"left", "right+1"}));
}

TEST_F(AnimateTest, ALongFrameTimeSkipsNoAnnouncement) {
  sprite_->runAction(Animate::create(walk()));
  // A single update crosses all three frames, yet both announcements must arrive, in order.
  Core::instance().step(1.0f);
  EXPECT_EQ(heard_, (std::vector<std::string>{"left", "right+1"}));
  EXPECT_EQ(sprite_->spriteFrame(), frames_[2].get());
}

TEST_F(AnimateTest, PlaysImageFilesAndSheetFramesByName) {
  // This image is 6 wide and the sprite starts 4 wide, so the size below shows that the file's
  // texture replaced the old one.
  ASSERT_TRUE(TextureCache::shared().add("walk-0.png", Image(6, 4)));
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFrame("walk-1", frames_[1]));
  RefPtr<Animation> animation = Animation::create();
  ASSERT_TRUE(animation->addFrameWithFile("walk-0.png", 0.1, {"file", {}}));
  ASSERT_TRUE(animation->addFrameWithName("walk-1", 0.1, {"sheet", {}}));
  sprite_->runAction(Animate::create(animation));
  step();
  EXPECT_EQ(sprite_->texture(), TextureCache::shared().get("walk-0.png"));
  EXPECT_EQ(sprite_->contentSize(), Size(6, 4));
  step(6);
  EXPECT_EQ(sprite_->spriteFrame(), frames_[1].get());
  EXPECT_EQ(heard_, (std::vector<std::string>{"file", "sheet"}));
}

TEST_F(AnimateTest, RefusesWhatCannotBeShown) {
  RefPtr<Animation> animation = Animation::create();
  EXPECT_EQ(Animate::create(animation), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  // A refused frame must leave no trace, which the empty list below confirms.
  EXPECT_FALSE(animation->addFrame(nullptr, 0.1));
  EXPECT_FALSE(animation->addFrame(frames_[0], -1));
  EXPECT_FALSE(animation->addFrameWithFile("absent.png", 0.1));
  EXPECT_FALSE(animation->addFrameWithName("absent", 0.1));
  EXPECT_TRUE(animation->frames().empty());
  // On a node that is not a sprite it runs its time and changes nothing.
  RefPtr<Node> plain = Node::create();
  scene_->addChild(plain);
  plain->runAction(Animate::create(walk()));
  // 30 steps make 0.5 s, longer than the 0.4 s of the walk.
  step(30);
  EXPECT_EQ(plain->runningActionCount(), 0u);
  EXPECT_TRUE(heard_.empty());
}

}  // namespace
}  // namespace engine
