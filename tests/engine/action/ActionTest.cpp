/*
 * Runs actions on nodes by advancing the engine a counted number of frames, then compares
 * positions, colours, call-back counts and the number of actions left with values worked out by
 * hand. A node's actions advance only while it is in the running scene, so most nodes are added to
 * scene_ first. The expected numbers take step() as one frame of 1/60 second: a move of 60 points
 * in one second goes one point a frame. Tests that need another frame length call Core's step
 * directly. Call-backs write into locals of the test, which must outlive the actions holding them.
 */
#include "engine/action/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// A node that tells when it is destroyed.
class Watched : public Node {
 public:
  // The constructor is protected, so nodes are made here and held by reference count from the
  // start. The flag must outlive the node, since the destructor writes to it; tests declare it
  // before the first reference.
  static RefPtr<Watched> create(bool* destroyed) { return initOrNull(new Watched(destroyed)); }

 protected:
  explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
  ~Watched() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

class ActionTestBase : public EngineTest {
 protected:
  // The scene and the returned reference both hold the node, so a node taken out of the scene
  // stays alive for as long as the test keeps the reference.
  RefPtr<Node> addNode(Vec2 position = {}) {
    RefPtr<Node> node = Node::create();
    node->setPosition(position);
    scene_->addChild(node);
    return node;
  }
  // Frames are numbered from 1 starting with the next step; a call-back reads the number of
  // the frame that runs it (the frame counter moves on after the actions).
  void startCounting() { origin_ = Core::instance().frameCount(); }
  // With a counter of 100 at startCounting(), a call-back in the next step reads 100 - 100 + 1 =
  // 1. Between steps it gives the number of the frame to come, so it is meant to be read from
  // inside a call-back.
  int frame() const { return static_cast<int>(Core::instance().frameCount() - origin_) + 1; }
  // Keeps the pointer and the fixture, not a value: the target must still exist when the action
  // runs.
  std::function<void()> recordFrame(int* into) {
    return [this, into] { *into = frame(); };
  }

 private:
  uint64_t origin_ = 0;
};

// These classes add nothing to the base; they only group the tests under separate names.
class SequenceTest : public ActionTestBase {};
class RepeatTest : public ActionTestBase {};
class ActionsTest : public ActionTestBase {};
class ActionManagerTest : public ActionTestBase {};

// Half a second of delay, a call-back, half a second of movement and a last call-back must end on
// the nominal frame for each frame length. At 1/50 that is frame 25 for the middle and 50 for the
// end, though the summed floats fall just short of 0.5 and 1.
TEST_F(SequenceTest, ChainedTimingIsExactAndInstantStepsRunWhenReached) {
  struct Case {
    float dt;  // 1/50 adds up to a hair under its nominal sum, 1/60 and 1/30 to a hair over
    int halfway;
    int end;
  };
  for (const Case& c :
       {Case{1.0f / 60, 30, 60}, Case{1.0f / 50, 25, 50}, Case{1.0f / 30, 15, 30}}) {
    SCOPED_TRACE(c.end);
    RefPtr<Node> node = addNode();
    int middle = 0, end = 0;
    Vec2 atEnd;
    auto sequence = Sequence::create(Delay::create(0.5), CallBack::create(recordFrame(&middle)),
                                     MoveTo::create(0.5, {90, 30}), CallBack::create([&] {
                                       end = frame();
                                       atEnd = node->position();
                                     }));
    EXPECT_DOUBLE_EQ(sequence->duration(), 1.0);
    startCounting();
    node->runAction(std::move(sequence));
    // Stops one frame before the end, so that the last call-back can be seen not to have run
    // early.
    for (int i = 1; i < c.end; ++i) Core::instance().step(c.dt);
    EXPECT_EQ(middle, c.halfway);
    EXPECT_EQ(end, 0);
    Core::instance().step(c.dt);
    EXPECT_EQ(end, c.end);
    // Taken inside the last call-back: the move must have landed exactly before the next action of
    // the sequence runs, in the same frame.
    EXPECT_EQ(atEnd, Vec2(90, 30));
    EXPECT_EQ(node->runningActionCount(), 0u);
  }
}

// Were the start taken when the action was given, the node would be halfway from (0, 0), at (60,
// 30). It is read when the move begins, so halfway is from (20, 10): (20 + 120) / 2 = 70 and (10 +
// 60) / 2 = 35.
TEST_F(ActionsTest, MoveToStartsFromWhereTheNodeIsWhenItBegins) {
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create(Delay::create(0.25), MoveTo::create(1, {120, 60})));
  step(5);
  node->setPosition(20, 10);  // during the delay
  step(10 + 30);              // the delay ends at frame 15, then half of the move
  EXPECT_NEAR(node->position().x, 70, 1e-3);
  EXPECT_NEAR(node->position().y, 35, 1e-3);
}

TEST_F(ActionsTest, InterpolationsPassMidwayAndLandExactly) {
  struct Case {
    std::string name;
    // A function and not an action, so that each case makes a fresh one for its own node.
    std::function<std::unique_ptr<Action>()> make;
    std::function<float(const Node&)> read;
    float midway;
    float end;
    float tolerance;  // bytes round to the nearest step
  };
  const auto red = [](const Node& n) { return static_cast<float>(n.color().r); };
  const auto green = [](const Node& n) { return static_cast<float>(n.color().g); };
  const auto opacity = [](const Node& n) { return static_cast<float>(n.opacity()); };
  const auto scaleX = [](const Node& n) { return n.scaleX(); };
  const auto scaleY = [](const Node& n) { return n.scaleY(); };
  // New nodes start at scale 1, white and fully opaque, which gives the midway values: (1 + 3) / 2
  // = 2 for the scale, (255 + 100) / 2 = 177.5 for green and (255 + 55) / 2 = 155 for the opacity.
  const std::vector<Case> cases = {
      {"ScaleTo", [] { return ScaleTo::create(1, 3); }, scaleX, 2, 3, 1e-4f},
      {"ScaleTo x", [] { return ScaleTo::create(1, 2, 4); }, scaleX, 1.5f, 2, 1e-4f},
      {"ScaleTo y", [] { return ScaleTo::create(1, 2, 4); }, scaleY, 2.5f, 4, 1e-4f},
      {"TintTo r",
       [] {
         return TintTo::create(1, {0, 100, 255});
       },
       red, 127.5f, 0, 1},
      {"TintTo g",
       [] {
         return TintTo::create(1, {0, 100, 255});
       },
       green, 177.5f, 100, 1},
      {"FadeTo", [] { return FadeTo::create(1, 55); }, opacity, 155, 55, 1},
      {"FadeOut", [] { return FadeOut::create(1); }, opacity, 127.5f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Node> node = addNode();
    node->runAction(c.make());
    step(30);
    EXPECT_NEAR(c.read(*node), c.midway, c.tolerance);
    step(30);
    // The tolerance is for the midway value only; the end must be hit exactly, with no rounding
    // left over from the steps before.
    EXPECT_EQ(c.read(*node), c.end);
    EXPECT_EQ(node->runningActionCount(), 0u);
  }
}

// Progress is the elapsed share raised to the rate. At half time a rate of 2 gives 0.25 and x = 10
// + 25 = 35, while 0.5 gives about 0.707 and x near 80.7. At the end the share is 1, so every rate
// lands on 110.
TEST_F(ActionsTest, EaseInFollowsItsPowerCurve) {
  for (const float rate : {1.0f, 2.0f, 3.0f, 0.5f}) {
    SCOPED_TRACE(rate);
    RefPtr<Node> node = addNode({10, 0});
    node->runAction(EaseIn::create(MoveBy::create(1, {100, 0}), rate));
    step(30);
    EXPECT_NEAR(node->position().x, 10 + 100 * std::pow(0.5f, rate), 1e-3);
    step(30);
    EXPECT_EQ(node->position().x, 110);
  }
}

TEST_F(ActionsTest, JumpHopsOverTheStraightPathAndLands) {
  struct Case {
    int jumps;
    int frame;
    float lift;  // above the straight path at that frame
  };
  const float height = 40;
  // Each hop is a parabola, with lift 4 * f * (1 - f) * height at share f of the hop. A quarter
  // in, that is 4 * 0.25 * 0.75 = 0.75 of the height. With three hops, frame 10 of 60 is 3 * 10 /
  // 60 = 0.5 of the first hop, its top, and frame 20 is the landing.
  const std::vector<Case> cases = {
      {1, 15, 0.75f * height},  // a quarter of the only hop
      {1, 30, height},
      {2, 15, height},  // the top of the first of two hops
      {2, 30, 0},       // touching down between them
      {3, 10, height},
      {3, 20, 0},
      {3, 50, height},
  };
  const Vec2 from{0, 20}, to{120, 20};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.jumps << " hops, frame " << c.frame);
    RefPtr<Node> node = addNode(from);
    node->runAction(JumpTo::create(1, to, height, c.jumps));
    step(c.frame);
    const float t = static_cast<float>(c.frame) / 60.0f;
    EXPECT_NEAR(node->position().x, from.x + (to.x - from.x) * t, 1e-3);
    EXPECT_NEAR(node->position().y, from.y + c.lift, 1e-3);
    step(60 - c.frame);
    EXPECT_EQ(node->position(), to);
  }
}

// A round takes 0.25 seconds, 15 frames, so 44 frames complete two rounds and frame 45 the third.
// MoveBy starts from where the last round left the node: 3 * 10 = 30.
TEST_F(RepeatTest, RepeatsItsActionAndCarriesTimeOver) {
  RefPtr<Node> node = addNode();
  int rounds = 0;
  node->runAction(Repeat::create(
      Sequence::create(MoveBy::create(0.25, {10, 0}), CallBack::create([&] { ++rounds; })), 3));
  step(44);
  EXPECT_EQ(rounds, 2);
  step();
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(node->position(), Vec2(30, 0));
  EXPECT_EQ(node->runningActionCount(), 0u);

  // Zero-length rounds all run in the frame that reaches them.
  int calls = 0;
  node->runAction(Repeat::create(CallBack::create([&] { ++calls; }), 4));
  step();
  EXPECT_EQ(calls, 4);
}

TEST_F(RepeatTest, ForeverKeepsTimeWithoutDriftAndNeverEnds) {
  struct Case {
    float dt;  // frames that do not divide the period, and frames longer than it
    int frames;
    int ticks;
  };
  // The time left over from a round counts for the next. Ten seconds in frames of 0.1 hold 10 /
  // 0.25 = 40 rounds; dropping the rest would make each round three frames long and give 33. A
  // frame of 0.6 holds two whole rounds and carries 0.1 over, so ten of them, 6 seconds, give 24.
  for (const Case& c : {Case{1.0f / 60, 600, 40}, Case{0.1f, 100, 40}, Case{0.6f, 10, 24}}) {
    SCOPED_TRACE(c.dt);
    RefPtr<Node> node = addNode();
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(Delay::create(0.25), CallBack::create([&] { ++ticks; }))));
    for (int i = 0; i < c.frames; ++i) Core::instance().step(c.dt);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(node->runningActionCount(), 1u);
    // The node stays in the scene and its action never ends by itself. Left running, it would go
    // on counting into this round's local during the next case.
    node->stopAllActions();
  }
}

// A round that takes no time would never use up a frame, so repeating until the time is spent
// would not return. One call a frame is the rule, and none at all before the first step.
TEST_F(RepeatTest, ForeverRunsAZeroLengthActionOncePerFrame) {
  RefPtr<Node> node = addNode();
  int calls = 0;
  node->runAction(RepeatForever::create(CallBack::create([&] { ++calls; })));
  EXPECT_EQ(calls, 0);
  step(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(ActionManagerTest, RemoveSelfWaitsForTheNextStepAndFreesTheNode) {
  bool destroyed = false;
  {
    RefPtr<Watched> node = Watched::create(&destroyed);
    scene_->addChild(node);
    // The sequence's step goes on after the removal and touches the node once more; the node
    // must outlive that step.
    node->runAction(
        Sequence::create(Delay::create(0), RemoveSelf::create(), MoveBy::create(0, {5, 0})));
    node->runAction(MoveBy::create(1, {60, 0}));  // stopped by the cleanup before it moves
    EXPECT_EQ(node->parent(), scene_.get());
  }
  EXPECT_FALSE(destroyed);  // the scene holds it
  // With a delay of 0, the whole sequence, removal included, runs in this one frame. The scene
  // held the last lasting reference, so the node must be gone once the step is over.
  step();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene_->childCount(), 0u);
  step();  // nothing of the node is left to advance
}

// The delay of 0.1 seconds ends at frame 6. The test still holds the node, so it survives the
// removal, but both of its actions are dropped with it.
TEST_F(ActionManagerTest, RemoveSelfKeepsAHeldNodeOutOfTheSceneAndIdle) {
  RefPtr<Node> node = addNode();
  node->runAction(Sequence::create(Delay::create(0.1), RemoveSelf::create()));
  node->runAction(MoveBy::create(1, {60, 0}));
  step(6);
  EXPECT_EQ(node->parent(), nullptr);
  EXPECT_FALSE(node->isRunning());
  EXPECT_EQ(node->runningActionCount(), 0u);
  // Noted after the removal, so the check does not depend on how far the second action had moved
  // the node by then.
  const Vec2 left = node->position();
  step(10);
  EXPECT_EQ(node->position(), left);
}

// When the call-back has run, its action is freed, and with it the last reference to the other
// node, whose own two actions must then go in the middle of the pass. The move on the first node
// has to come through unharmed: 1 + 59 frames take it exactly to 60.
TEST_F(ActionManagerTest, FreeingAnActionMayFreeANodeWithActions) {
  bool destroyed = false;
  RefPtr<Node> node = addNode();
  {
    RefPtr<Watched> held = Watched::create(&destroyed);  // outside the tree: its action waits
    held->runAction(Delay::create(1));
    held->runAction(Delay::create(2));
    node->runAction(CallBack::create([held] {}));  // the call-back holds the last reference
  }
  node->runAction(MoveBy::create(1, {60, 0}));
  step();
  EXPECT_TRUE(destroyed);
  step(59);
  EXPECT_EQ(node->position(), Vec2(60, 0));
}

TEST_F(ActionManagerTest, StopsByTagAndAll) {
  RefPtr<Node> node = addNode();
  // The pointer is for tagging and comparing only: the action belongs to the running actions and
  // must not be used once it is stopped or finished.
  Action* move = node->runAction(MoveBy::create(1, {60, 0}));
  move->setTag(1);
  node->runAction(ScaleTo::create(1, 2))->setTag(2);
  EXPECT_EQ(node->actionByTag(1), move);
  step(30);
  node->stopActionsByTag(1);
  EXPECT_EQ(node->actionByTag(1), nullptr);
  EXPECT_EQ(node->runningActionCount(), 1u);
  step(30);
  EXPECT_NEAR(node->position().x, 30, 1e-3);  // stood still since the stop
  EXPECT_EQ(node->scaleX(), 2);

  node->runAction(MoveBy::create(1, {60, 0}));
  node->runAction(FadeOut::create(1));
  // Both actions are stopped before any frame has run, so neither may leave a trace: the position
  // stays at 30 and the opacity at 255.
  node->stopAllActions();
  EXPECT_EQ(node->runningActionCount(), 0u);
  step(10);
  EXPECT_NEAR(node->position().x, 30, 1e-3);
  EXPECT_EQ(node->opacity(), 255);
}

// Nodes' actions run in the order the nodes first got them. A node whose actions all went, by a
// stop between frames or by finishing in a pass, takes its place at the end with its next one.
TEST_F(ActionManagerTest, NodesRunInTheOrderTheyGotActionsAndComeLastAfterLosingAll) {
  std::string order;
  // Adds the node's letter once a frame, so the string of one step spells the order in which the
  // nodes ran.
  const auto every = [&order](char name) {
    return RepeatForever::create(CallBack::create([&order, name] { order += name; }));
  };
  RefPtr<Node> a = addNode(), b = addNode(), c = addNode(), d = addNode();
  a->runAction(every('a'));
  b->runAction(every('b'));
  c->runAction(every('c'));
  d->runAction(CallBack::create([&order] { order += 'd'; }));
  step();
  EXPECT_EQ(order, "abcd");
  // After this b waits behind a and c, and d, which lost its only action in the first step, comes
  // in behind b.
  b->stopAllActions();
  b->runAction(every('b'));
  d->runAction(every('d'));
  order.clear();
  step();
  EXPECT_EQ(order, "acbd") << "b stopped, then d finished its only action";
  // An action that comes and goes beside another does not cost a node its place, as the node was
  // never without one.
  a->runAction(MoveBy::create(1, {10, 0}))->setTag(3);
  a->stopActionsByTag(3);
  order.clear();
  step();
  EXPECT_EQ(order, "acbd") << "a kept an action all along";
}

// The call-back stops the very sequence that is running it, so the removal happens while that
// action's step is still under way.
TEST_F(ActionManagerTest, StoppingAllFromInsideAnActionHaltsTheRestAtOnce) {
  RefPtr<Node> node = addNode();
  node->runAction(
      Sequence::create(Delay::create(0.25), CallBack::create([&] { node->stopAllActions(); })));
  node->runAction(MoveBy::create(1, {60, 0}));  // after the sequence: frame 15 never moves it
  step(15);
  EXPECT_NEAR(node->position().x, 14, 1e-3);
  EXPECT_EQ(node->runningActionCount(), 0u);
  step(10);
  EXPECT_NEAR(node->position().x, 14, 1e-3);
}

TEST_F(ActionManagerTest, PausedNodeStandsStillAndGoesOnAfterResume) {
  RefPtr<Node> node = addNode();
  node->runAction(MoveBy::create(1, {60, 0}));
  step(30);
  node->pause();
  step(30);
  EXPECT_NEAR(node->position().x, 30, 1e-3);
  node->resume();
  // The 30 paused frames do not count: 30 + 29 = 59 frames leave the move unfinished, and the 60th
  // lands it. Had the pause been made up for on resuming, the move would have ended sooner.
  step(29);
  EXPECT_EQ(node->runningActionCount(), 1u);
  step();
  EXPECT_EQ(node->position(), Vec2(60, 0));
  EXPECT_EQ(node->runningActionCount(), 0u);
}

// Tries both ways of being outside: no parent at all, and a parent scene that is not the running
// one. The action is kept but its time does not start, so after entering the node needs the usual
// 30 frames for 30 points.
TEST_F(ActionManagerTest, NodeOutsideTheRunningSceneWaitsUntilItEnters) {
  RefPtr<Node> node = Node::create();
  node->runAction(MoveBy::create(1, {60, 0}));
  RefPtr<Scene> elsewhere = Scene::create();  // a scene that never runs
  RefPtr<Node> other = Node::create();
  elsewhere->addChild(other);
  other->runAction(MoveBy::create(1, {60, 0}));
  step(30);
  EXPECT_EQ(node->position(), Vec2());
  EXPECT_EQ(other->position(), Vec2());
  EXPECT_EQ(node->runningActionCount(), 1u);

  scene_->addChild(node);
  step(30);
  EXPECT_NEAR(node->position().x, 30, 1e-3);
  EXPECT_EQ(other->position(), Vec2());
}

TEST_F(ActionManagerTest, ActionAddedInsideACallBackStartsNextFrame) {
  RefPtr<Node> node = addNode();
  RefPtr<Node> later = addNode();  // its actions come after the call-back's in the pass
  later->runAction(Delay::create(10));
  int own = 0, other = 0;
  startCounting();
  // Adds to its own node and to one whose turn in this pass is still to come. Neither may start in
  // frame 1, so that the start does not depend on the order of the nodes; both call-backs report
  // frame 2 and the move has made a single step of 60 / 60 = 1.
  node->runAction(CallBack::create([&] {
    node->runAction(CallBack::create(recordFrame(&own)));
    node->runAction(MoveBy::create(1, {60, 0}));
    later->runAction(CallBack::create(recordFrame(&other)));
  }));
  step();
  EXPECT_EQ(own, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(node->position(), Vec2());
  step();
  EXPECT_EQ(own, 2);
  EXPECT_EQ(other, 2);
  EXPECT_NEAR(node->position().x, 1, 1e-3);
}

}  // namespace
}  // namespace engine
