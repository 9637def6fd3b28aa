#include "engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmatureScene.h"
#include "engine/backend/Canvas.h"
#include "engine/core/Core.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::RefPtr;
using engine::testing::kFrame;

// The fixture's "attack": 10 frames at 60 per second, so one engine frame is one animation
// frame at speed 1. Its events, in time order.
struct AuthoredEvent {
  int frame;
  const char* text;
};
constexpr AuthoredEvent kAttackEvents[] = {
    {0, ":start"}, {3, "arm:fire1"}, {7, "arm:fire2"}, {10, ":end"}};
constexpr int kAttackFrames = 10;

// Writes "<step>|<bone>:<event>" and "<step>|done <animation>" as the armature reports them,
// steps counted from the last play().
class ArmatureFixture : public engine::testing::ArmatureScene {
 protected:
  void listen(engine::Armature& armature) {
    armature.addFrameEventListener(
        [this](engine::Armature&, const std::string& bone, const std::string& event) {
          heard_.push_back(std::to_string(steps_) + "|" + bone + ":" + event);
        });
    armature.addCompleteListener([this](engine::Armature&, const std::string& animation) {
      heard_.push_back(std::to_string(steps_) + "|done " + animation);
    });
  }
  void run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      ++steps_;
      engine::Core::instance().step(dt);
    }
  }
  void restartCount() { steps_ = 0; }

  std::vector<std::string> heard_;

 private:
  int steps_ = 0;
};

// Named after the class under test.
using Armature = ArmatureFixture;

TEST_F(Armature, ReportsEventsAndOneCompletionInOrderAndOnTime) {
  struct Case {
    float speed;
    int times;
  };
  for (const Case c : {Case{1, 1}, Case{1, 3}, Case{2, 1}, Case{2, 3}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " times " + std::to_string(c.times));
    heard_.clear();
    RefPtr<engine::Armature> soldier = addSoldier();
    ASSERT_TRUE(soldier);
    listen(*soldier);
    soldier->setSpeedScale(c.speed);
    ASSERT_TRUE(soldier->play("attack", c.times));
    restartCount();

    // An event fires on the first frame whose time reaches it; frame 0 on the first update.
    std::vector<std::string> expected;
    for (int repetition = 0; repetition < c.times; ++repetition) {
      for (const AuthoredEvent& event : kAttackEvents) {
        const auto reached = static_cast<float>(repetition * kAttackFrames + event.frame);
        const int step = std::max(1, static_cast<int>(std::ceil(reached / c.speed)));
        expected.push_back(std::to_string(step) + "|" + event.text);
      }
    }
    const int last = static_cast<int>(static_cast<float>(c.times * kAttackFrames) / c.speed);
    expected.push_back(std::to_string(last) + "|done attack");

    run(last + 3 * kAttackFrames);
    EXPECT_EQ(heard_, expected);
    EXPECT_FALSE(soldier->isPlaying());
    EXPECT_EQ(soldier->currentAnimation(), "attack");
    soldier->removeFromParent();
  }
}

TEST_F(Armature, OneBigStepReportsEveryEventItCrossesAcrossLoops) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  listen(*soldier);
  ASSERT_TRUE(soldier->play("attack", engine::Armature::kForever));
  run(1, 25 * kFrame);
  EXPECT_EQ(heard_, (std::vector<std::string>{"1|:start", "1|arm:fire1", "1|arm:fire2", "1|:end",
                                              "1|:start", "1|arm:fire1", "1|arm:fire2", "1|:end",
                                              "1|:start", "1|arm:fire1"}));
  EXPECT_NEAR(soldier->currentFrame(), 5, 1e-4);
  EXPECT_TRUE(soldier->isPlaying());
}

TEST_F(Armature, AHugeStepOfAForeverLoopStaysBounded) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  listen(*soldier);
  ASSERT_TRUE(soldier->play("attack"));
  run(1, 1e6f);
  EXPECT_LT(heard_.size(), 4u * 100u);
  EXPECT_TRUE(soldier->isPlaying());
}

TEST_F(Armature, AnUnknownAnimationChangesNothing) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  listen(*soldier);
  ASSERT_TRUE(soldier->play("attack", 1));
  run(2);
  EXPECT_FALSE(soldier->play("dance", 1));
  EXPECT_FALSE(soldier->play("attack", -1));
  EXPECT_FALSE(soldier->hasAnimation("dance"));
  EXPECT_EQ(soldier->currentAnimation(), "attack");
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"1|:start", "3|arm:fire1"}));
}

TEST_F(Armature, ABoneMovesLinearlyBetweenTwoKeys) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  engine::Node* arm = soldier->bone("arm");
  ASSERT_TRUE(arm);
  // Rest: x 2, y 6, rotation 10. The keys add 0 -> 20 to x and 0 -> 90 to the rotation, scale
  // x by 1 -> 2 and take alpha 1 -> 0 over 10 frames.
  EXPECT_FLOAT_EQ(arm->rotation(), 10);
  ASSERT_TRUE(soldier->play("attack", 1, 0));
  struct Case {
    int frame;
    float x, rotation, scaleX;
    int opacity;
  };
  int at = 0;
  for (const Case c :
       {Case{3, 8, 37, 1.3f, 179}, Case{5, 12, 55, 1.5f, 128}, Case{10, 22, 100, 2, 0}}) {
    run(c.frame - at);
    at = c.frame;
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    EXPECT_NEAR(arm->position().x, c.x, 1e-4);
    EXPECT_NEAR(arm->position().y, 6, 1e-4);
    EXPECT_NEAR(arm->rotation(), c.rotation, 1e-4);
    EXPECT_NEAR(arm->scaleX(), c.scaleX, 1e-5);
    EXPECT_NEAR(arm->opacity(), c.opacity, 1);
  }
  // A completed play holds its last pose.
  run(5);
  EXPECT_NEAR(arm->rotation(), 100, 1e-4);
}

TEST_F(Armature, PlayFadesInFromThePoseItInterrupts) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  engine::Node* arm = soldier->bone("arm");
  ASSERT_TRUE(soldier->play("attack", 1, 0));
  run(5);
  ASSERT_NEAR(arm->rotation(), 55, 1e-4);
  // "idle" leaves the arm at rest (rotation 10): halfway through the fade it is at 32.5.
  ASSERT_TRUE(soldier->play("idle", engine::Armature::kForever, 10 * kFrame));
  EXPECT_NEAR(arm->rotation(), 55, 1e-4);
  run(5);
  EXPECT_NEAR(arm->rotation(), 32.5, 1e-3);
  run(5);
  EXPECT_NEAR(arm->rotation(), 10, 1e-4);
}

TEST_F(Armature, ListenersMayReplayAndRemoveThemselvesWhileCalled) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  int firstHeard = 0;
  engine::Armature::ListenerId first = 0;
  first = soldier->addFrameEventListener(
      [&](engine::Armature& armature, const std::string&, const std::string&) {
        ++firstHeard;
        EXPECT_TRUE(armature.removeListener(first));
      });
  listen(*soldier);
  // Starting another animation from a listener ends the reports of the one it replaces.
  soldier->addFrameEventListener(
      [](engine::Armature& armature, const std::string&, const std::string& event) {
        if (event == "fire1") armature.play("idle", 1, 0);
      });
  soldier->addCompleteListener([](engine::Armature& armature, const std::string& animation) {
    if (animation == "idle") armature.play("attack", 1, 0);
  });
  ASSERT_TRUE(soldier->play("attack", 1));
  run(1, 25 * kFrame);
  EXPECT_EQ(heard_, (std::vector<std::string>{"1|:start", "1|arm:fire1"}));
  EXPECT_EQ(soldier->currentAnimation(), "idle");
  run(20);
  EXPECT_EQ(heard_.back(), "21|done idle");
  run(1);
  EXPECT_EQ(heard_.back(), "22|:start");
  EXPECT_EQ(soldier->currentAnimation(), "attack");
  EXPECT_EQ(firstHeard, 1);
  EXPECT_FALSE(soldier->removeListener(first));
}

TEST_F(Armature, StandsStillWhilePausedOrOffTheScene) {
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  listen(*soldier);
  ASSERT_TRUE(soldier->play("attack", 1));
  run(2);
  soldier->pause();
  run(20);
  EXPECT_NEAR(soldier->currentFrame(), 2, 1e-4);
  soldier->resume();
  soldier->removeFromParent();
  run(20);
  EXPECT_NEAR(soldier->currentFrame(), 2, 1e-4);
  scene_->addChild(soldier);
  restartCount();
  run(1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"1|:start", "1|arm:fire1"}));
}

TEST_F(Armature, TintAndOpacityOfTheParentReachTheDisplays) {
  RefPtr<engine::Node> creature = engine::Node::create();
  creature->setCascadeColorEnabled(true);
  creature->setCascadeOpacityEnabled(true);
  scene_->addChild(creature);
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  soldier->removeFromParent();
  creature->addChild(soldier);
  creature->setColor({255, 0, 0});
  creature->setOpacity(128);
  // The arm hangs from the body, so its display is two bones down.
  for (const char* bone : {"body", "arm"}) {
    SCOPED_TRACE(bone);
    const std::vector<RefPtr<engine::Node>> children = soldier->bone(bone)->children();
    ASSERT_FALSE(children.empty());
    auto* display = dynamic_cast<engine::Sprite*>(children.front().get());
    ASSERT_TRUE(display);
    EXPECT_EQ(display->displayedColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(display->displayedOpacity(), 128);
  }
}

// Real drawing into an offscreen canvas of the design size: design (x, y) is pixel (x, 479 - y).
// The fixture atlas is red on its left half (the body) and blue on its right half (the arm).
TEST_F(Armature, DrawsEachBoneRegionWhereItsBoneHoldsIt) {
  std::unique_ptr<engine::Canvas> canvas = engine::Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  engine::Core::instance().setRenderer(&canvas->renderer());
  RefPtr<engine::Armature> soldier = addSoldier();
  ASSERT_TRUE(soldier);
  soldier->setPosition(100, 200);
  const auto pixel = [&](int x, int y) {
    const std::optional<engine::Image> image = canvas->readPixels();
    return image ? image->pixel(x, 479 - y) : engine::Color4B{};
  };
  constexpr engine::Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};
  // The body stands on its bone at (0, 8), 8 wide and 16 high; the arm leaves (2, 14) to the
  // right, turned 10 degrees clockwise.
  step();
  EXPECT_EQ(pixel(100, 212), kRed);
  EXPECT_EQ(pixel(107, 213), kBlue);
  EXPECT_EQ(pixel(130, 212), kBlack);
  // At the end of "attack" the arm is transparent.
  ASSERT_TRUE(soldier->play("attack", 1, 0));
  step(kAttackFrames);
  EXPECT_EQ(pixel(100, 212), kRed);
  EXPECT_EQ(pixel(107, 213), kBlack);
  engine::Core::instance().setRenderer(nullptr);
}

}  // namespace

// Bones nobody asked for are posed only when looked at; asked for late, they stand exactly where
// the bones of an armature posed at every update stand.
TEST_F(Armature, ABoneAskedForLateStandsAsTheAnimationDoes) {
  RefPtr<engine::Armature> watched = addSoldier();
  RefPtr<engine::Armature> unwatched = addSoldier();
  ASSERT_TRUE(watched && unwatched);
  engine::Node* arm = watched->bone("arm");
  ASSERT_TRUE(watched->play("attack", 1, 0) && unwatched->play("attack", 1, 0));
  run(4);
  ASSERT_TRUE(watched->play("idle", engine::Armature::kForever, 10 * kFrame));
  ASSERT_TRUE(unwatched->play("idle", engine::Armature::kForever, 10 * kFrame));
  run(3);
  engine::Node* late = unwatched->bone("arm");
  ASSERT_TRUE(late);
  EXPECT_FLOAT_EQ(late->rotation(), arm->rotation());
  EXPECT_FLOAT_EQ(late->position().x, arm->position().x);
  EXPECT_FLOAT_EQ(late->scaleX(), arm->scaleX());
  EXPECT_EQ(late->opacity(), arm->opacity());
}
