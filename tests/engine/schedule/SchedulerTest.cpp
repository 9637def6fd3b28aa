/*
 * Checks timers and per-frame updates, mostly through nodes in the fixture's running scene, where
 * step(n) advances the engine by n frames of kFrame seconds. Thirty such frames make up the half
 * second used as a delay in several tests. Timers of paused nodes do not advance, and a timer
 * added during a pass waits for the next one. One test drives a Scheduler of its own, with a plain
 * address as the target.
 */
#include "engine/schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::kFrame;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  int calls = 0;
  node->scheduleOnce([&](float) { ++calls; }, 0.5f, "once");
  // 29 frames fall just short of 0.5 s and the 30th reaches it, so the timer may fire neither
  // early nor a frame late.
  step(29);
  EXPECT_EQ(calls, 0);
  step(1);
  EXPECT_EQ(calls, 1);
  step(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, ZeroDelayRunsOnTheNextFrame) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  int calls = 0;
  node->scheduleOnce([&](float) { ++calls; }, 0, "load");
  EXPECT_EQ(calls, 0);
  step();
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, SameKeyReplacesAndRestartsTheTimer) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  std::vector<int> fired;
  node->scheduleOnce([&](float) { fired.push_back(1); }, 0.5f, "key");
  step(20);
  node->scheduleOnce([&](float) { fired.push_back(2); }, 0.5f, "key");
  // This is frame 40 in all: the first timer would have fired at frame 30, the second is due at 20
  // + 30 = 50.
  step(20);
  EXPECT_TRUE(fired.empty());  // the first is gone; the second counts from its own start
  step(10);
  EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST_F(SchedulerTest, IntervalsRepeatAndCatchUpOnLongFrames) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  int calls = 0;
  node->schedule(
      [&](float elapsed) {
        ++calls;
        // The callback gets the interval, not the frame time, even when one long frame triggers it
        // several times.
        EXPECT_FLOAT_EQ(elapsed, 0.25f);
      },
      0.25f, "tick");
  step(15);
  EXPECT_EQ(calls, 1);
  Core::instance().step(1.0f);  // four intervals in one frame
  EXPECT_EQ(calls, 5);
  node->unschedule("tick");
  step(60);
  EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, CountedTimerStopsAfterItsCalls) {
  Scheduler scheduler;
  int calls = 0;
  const int target = 0;
  // The 3 is the total number of calls, not repeats after the first; 100 updates of 0.05 leave
  // ample time for a fourth.
  scheduler.schedule(
      &target, "three", [&](float) { ++calls; }, 0.1f, 3, 0.2f);
  for (int i = 0; i < 100; ++i) scheduler.update(0.05f);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(scheduler.isScheduled(&target, "three"));
}

TEST_F(SchedulerTest, PausedNodesNeitherRunNorAdvance) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  int timers = 0;
  node->scheduleOnce([&](float) { ++timers; }, 0.5f, "timer");
  step(20);
  node->pause();
  step(100);
  EXPECT_EQ(timers, 0);
  node->resume();
  step(9);
  EXPECT_EQ(timers, 0);  // the paused time did not count
  step(1);
  EXPECT_EQ(timers, 1);
}

TEST_F(SchedulerTest, UpdatesRunOnlyWhileTheNodeIsInTheRunningScene) {
  class Counter : public Node {
   public:
    static RefPtr<Counter> create() { return initOrNull(new Counter); }
    void update(float dt) override {
      ++updates;
      EXPECT_FLOAT_EQ(dt, kFrame);
    }
    int updates = 0;
  };
  RefPtr<Counter> node = Counter::create();
  node->scheduleUpdate();
  step(3);
  EXPECT_EQ(node->updates, 0);  // not attached yet
  scene_->addChild(node);
  step(3);
  EXPECT_EQ(node->updates, 3);
  node->removeFromParent(false);
  step(3);
  EXPECT_EQ(node->updates, 3);
  scene_->addChild(node);
  step(1);
  EXPECT_EQ(node->updates, 4);  // kept its update across the move (no cleanup)
  node->unscheduleUpdate();
  step(1);
  EXPECT_EQ(node->updates, 4);
}

TEST_F(SchedulerTest, NothingFiresForADestroyedNode) {
  int calls = 0;
  const void* address = nullptr;
  {
    RefPtr<Node> node = Node::create();
    scene_->addChild(node);
    node->schedule([&](float) { ++calls; }, 0, "tick");
    step();
    node->removeFromParent(false);  // no cleanup: only the destructor unschedules
    // Kept only as a key to look up; the node behind it is gone after this block.
    address = node.get();
  }
  step(5);
  EXPECT_EQ(calls, 1);
  // Nothing is left under the address either, so a node later made there starts clean.
  const Scheduler& scheduler = Core::instance().scheduler();
  EXPECT_FALSE(scheduler.isScheduled(address, "tick"));
  EXPECT_FALSE(scheduler.isPaused(address));
}

TEST_F(SchedulerTest, ACallbackMayRemoveItsOwnNode) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  Node* raw = node.get();
  node.reset();  // only the scene holds it now
  int calls = 0;
  // The scene holds the only reference, so removing the node inside the callback can end its life
  // while the callback still runs. Capturing a RefPtr here would keep it alive and hide that case.
  raw->schedule(
      [&, raw](float) {
        ++calls;
        raw->removeFromParent();
      },
      0, "self");
  step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene_->childCount(), 0u);
}

TEST_F(SchedulerTest, TimerAddedDuringAPassStartsWithTheNextPass) {
  RefPtr<Node> node = Node::create();
  scene_->addChild(node);
  int inner = 0;
  node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++inner; }, 0, "inner"); }, 0,
                     "outer");
  // If the inner timer joined the running pass, a callback that schedules itself again with no
  // delay could keep the frame from ending.
  step();
  EXPECT_EQ(inner, 0);
  step();
  EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace engine
