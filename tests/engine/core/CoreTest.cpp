/*
 * Drives the engine's main loop by hand, one step() per frame, and checks what happens in which
 * frame: scene changes, timers, actions, drawing and posted tasks. Core is a single shared
 * instance, so the fixture resets it around each test. Scene order is observed through a journal
 * that the test scenes write to as they enter, exit and are destroyed. Requests such as
 * runWithScene or postTask take effect in a later step(), so assertions stand before and after the
 * step that matters.
 */
#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::kFrame;

// Points at the running test's journal and is null between tests. Scenes write through it
// unchecked, so a JournalScene must not enter, exit or die outside that span.
std::vector<std::string>* g_journal = nullptr;

class JournalScene : public Scene {
 public:
  static RefPtr<JournalScene> create(std::string name) {
    RefPtr<JournalScene> scene = initOrNull(new JournalScene);
    scene->setName(std::move(name));
    return scene;
  }
  // Entering is noted after the base class has done its work and leaving before it, so both
  // entries are written while the scene is in its entered state.
  void onEnter() override {
    Scene::onEnter();
    g_journal->push_back("enter " + name());
  }
  void onExit() override {
    g_journal->push_back("exit " + name());
    Scene::onExit();
  }
  ~JournalScene() override { g_journal->push_back("destroy " + name()); }

 private:
  JournalScene() = default;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::reset();
    g_journal = &journal_;
  }
  // The reset comes first because it can destroy a scene Core still holds, and that destructor
  // writes to the journal. With the pointer cleared first it would write through null.
  void TearDown() override {
    Core::reset();
    g_journal = nullptr;
  }
  std::vector<std::string> journal_;
};

TEST_F(CoreTest, ReplacingASceneEntersTheNewOneBeforeTheOldOneLeaves) {
  Core& core = Core::instance();
  core.runWithScene(JournalScene::create("logo"));
  EXPECT_EQ(core.runningScene(), nullptr);  // takes effect with the next frame
  core.step(kFrame);
  ASSERT_NE(core.runningScene(), nullptr);
  EXPECT_EQ(core.runningScene()->name(), "logo");

  // Built while the old scene still runs; the old one goes only after the new one entered.
  core.replaceScene(JournalScene::create("menu"));
  // The test keeps no reference to "logo", so it is destroyed as soon as Core lets go, right after
  // its exit.
  core.step(kFrame);
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"enter logo", "enter menu", "exit logo", "destroy logo"}));
  EXPECT_EQ(core.runningScene()->name(), "menu");
}

TEST_F(CoreTest, ASceneStillHeldOutlivesItsReplacement) {
  Core& core = Core::instance();
  RefPtr<JournalScene> first = JournalScene::create("first");
  core.runWithScene(first);
  core.step(kFrame);
  core.replaceScene(JournalScene::create("second"));
  core.step(kFrame);
  EXPECT_FALSE(first->isRunning());
  EXPECT_EQ(journal_.back(), "exit first");
  // The last reference: the scene left two lines of the journal ago at most, but its destruction
  // waits for this reset.
  first.reset();
  EXPECT_EQ(journal_.back(), "destroy first");
}

TEST_F(CoreTest, StoppedLoopRunsNoFrames) {
  Core& core = Core::instance();
  RefPtr<Scene> scene = Scene::create();
  core.runWithScene(scene);
  int updates = 0;
  // Interval 0 runs the callback once per logic step, so the count tells how many steps reached
  // the scene.
  scene->schedule([&](float) { ++updates; }, 0, "count");
  core.step(kFrame);
  EXPECT_EQ(updates, 0);  // the scene entered at the end of that frame
  core.step(kFrame);
  EXPECT_EQ(updates, 1);

  core.stopLoop();
  // The return value tells whether a frame ran. Time spent stopped is not made up for: after
  // startLoop() one step adds one update, from 1 to 2.
  EXPECT_FALSE(core.step(kFrame));
  EXPECT_EQ(updates, 1);
  core.startLoop();
  EXPECT_TRUE(core.step(kFrame));
  EXPECT_EQ(updates, 2);
}

TEST_F(CoreTest, ASceneIsDrawnInTheFrameItEntersAndItsTimersRunInTheNext) {
  class CountingScene : public Scene {
   public:
    static RefPtr<CountingScene> create() { return initOrNull(new CountingScene); }
    void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) override { ++draws; }
    int draws = 0;
  };
  Core& core = Core::instance();
  NullRenderer renderer;
  core.setRenderer(&renderer);
  RefPtr<CountingScene> scene = CountingScene::create();
  int timerRuns = 0;
  // Scheduled before the scene is running, so it is the scene's entry that holds the timer back: 0
  // runs after the first frame, 1 after the second.
  scene->scheduleOnce([&](float) { ++timerRuns; }, 0, "load");
  core.runWithScene(scene);
  core.step(kFrame);
  EXPECT_EQ(scene->draws, 1);
  EXPECT_EQ(timerRuns, 0);
  core.step(kFrame);
  EXPECT_EQ(timerRuns, 1);
}

TEST_F(CoreTest, EachLogicStepAdvancesTimersAndActionsByTheFrameStepAndDrawsOnce) {
  class CountingScene : public Scene {
   public:
    static RefPtr<CountingScene> create() { return initOrNull(new CountingScene); }
    void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) override { ++draws; }
    int draws = 0;
  };
  Core& core = Core::instance();
  NullRenderer renderer;
  core.setRenderer(&renderer);
  RefPtr<CountingScene> scene = CountingScene::create();
  std::vector<float> steps;
  scene->schedule([&](float dt) { steps.push_back(dt); }, 0, "count");
  RefPtr<Node> mover = Node::create();
  scene->addChild(mover);
  mover->runAction(MoveBy::create(1.0f, {60, 0}));
  core.runWithScene(scene);
  // This frame brings the scene in and draws it once, which is the first of the two draws expected
  // below.
  core.step(kFrame);
  steps.clear();
  const float before = mover->position().x;

  // Three logic steps in one frame: the timer hears kFrame three times rather than 3 * kFrame
  // once. The mover covers 60 units in a second, so 1 unit per step of 1/60 s and 3 in all, while
  // drawing adds just one.
  core.setLogicSteps(3);
  core.step(kFrame);
  EXPECT_EQ(steps, (std::vector<float>{kFrame, kFrame, kFrame}));
  EXPECT_EQ(scene->draws, 2);
  EXPECT_NEAR(mover->position().x - before, 3.0f, 1e-4f);

  // Counts below one are raised to 1, so a frame cannot end up without a logic step.
  for (const int asked : {0, -2}) {
    core.setLogicSteps(asked);
    EXPECT_EQ(core.logicSteps(), 1) << asked;
  }
}

TEST_F(CoreTest, TaskPostedFromAnotherThreadRunsOnTheLoopThread) {
  Core& core = Core::instance();
  std::thread::id ranOn;
  // Joined before the step, so the task is certainly queued by then. A default-constructed id
  // stands for no thread and shows the task has not run.
  std::thread poster([&] { core.postTask([&] { ranOn = std::this_thread::get_id(); }); });
  poster.join();
  EXPECT_EQ(ranOn, std::thread::id());  // queued, not run by the poster
  core.step(kFrame);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CoreTest, TaskPostedByATaskWaitsForTheNextFrame) {
  Core& core = Core::instance();
  int runs = 0;
  core.postTask([&] {
    ++runs;
    // If the queue were drained until empty, this task would run in the same frame and the first
    // check would see 2. A task that reposts itself would then hang the loop.
    core.postTask([&] { ++runs; });
  });
  core.step(kFrame);
  EXPECT_EQ(runs, 1);
  core.step(kFrame);
  EXPECT_EQ(runs, 2);
}

TEST_F(CoreTest, ExactFitStretchesTheDesignAreaOverTheFrame) {
  Core& core = Core::instance();
  core.setDesignResolution({720, 480}, ResolutionPolicy::ExactFit);
  // The axes scale separately: 1440 / 720 = 2 across and 1080 / 480 = 2.25 down. Frame y grows
  // downwards and design y upwards, so (720, 540) becomes (720 / 2, 480 - 540 / 2.25) = (360,
  // 240).
  core.setFrameSize({1440, 1080});
  EXPECT_EQ(core.visibleSize(), (Size{720, 480}));
  const Vec2 topLeft = core.frameToDesign({0, 0});
  const Vec2 centre = core.frameToDesign({720, 540});
  const Vec2 bottomRight = core.frameToDesign({1440, 1080});
  EXPECT_EQ(topLeft, (Vec2{0, 480}));
  EXPECT_EQ(centre, (Vec2{360, 240}));
  EXPECT_EQ(bottomRight, (Vec2{720, 0}));
}

TEST_F(CoreTest, EndIsReported) {
  Core& core = Core::instance();
  EXPECT_FALSE(core.hasEnded());
  core.end();
  EXPECT_TRUE(core.hasEnded());
}

}  // namespace
}  // namespace engine
