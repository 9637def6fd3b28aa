// core: the frame loop. Owns the running scene, the design resolution, the loop state, the
// engine services (scheduler, actions, events) and the main-thread task queue. One per process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
  ExactFit,  // the design area is stretched over the whole frame; the aspect ratio is not kept
};

class Core {
 public:
  static Core& instance();
  // Test hook: the running scene leaves and is released, queued tasks are dropped, and every
  // service and setting starts afresh.
  static void reset();

  Scheduler& scheduler() { return *scheduler_; }
  ActionManager& actions() { return *actions_; }
  EventDispatcher& events() { return *events_; }

  // --- Scenes -------------------------------------------------------------------------------
  // Both take effect late in the current frame (or the next one, if called between frames),
  // just before drawing: the new scene enters, then the old one leaves and is released. A
  // second call before then wins.
  void runWithScene(const RefPtr<Scene>& scene);
  void replaceScene(const RefPtr<Scene>& scene);
  Scene* runningScene() const { return running_.get(); }

  // --- Resolution ---------------------------------------------------------------------------
  // The frame is the window or screen in pixels.
  void setFrameSize(Size pixels) { frameSize_ = pixels; }
  Size frameSize() const { return frameSize_; }
  void setDesignResolution(Size design, ResolutionPolicy policy);
  Size designSize() const { return designSize_; }
  // The part of the design area that is on screen; all of it with exact fit.
  Size visibleSize() const { return designSize_; }
  Vec2 visibleOrigin() const { return {}; }
  // A frame point (pixels, y down from the top-left) in design coordinates (y up).
  Vec2 frameToDesign(Vec2 pixel) const;

  // --- Loop ---------------------------------------------------------------------------------
  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double frameInterval() const { return frameInterval_; }
  // Stopping halts frames (the application in the background); starting resumes them.
  void stopLoop() { loopRunning_ = false; }
  void startLoop() { loopRunning_ = true; }
  bool isLoopRunning() const { return loopRunning_; }
  // Asks the application to end; the host's loop stops after the current frame.
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }

  // One frame of dt seconds: posted tasks, scheduler and actions `logicSteps()` times over at
  // dt each, scene switch, drawing. Does nothing and returns false while the loop is stopped.
  bool step(float dt);
  // How many times a frame advances the scheduler and the actions; values below 1 count as 1.
  // Faster play keeps the step itself, so the outcome depends only on the number of steps.
  void setLogicSteps(int steps) { logicSteps_ = steps < 1 ? 1 : steps; }
  int logicSteps() const { return logicSteps_; }
  uint64_t frameCount() const { return frames_; }

  // The renderer the frame draws into; null draws nothing. Not owned.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  // --- Tasks --------------------------------------------------------------------------------
  // Queues a closure for the start of the next frame. Safe from any thread.
  void postTask(std::function<void()> task);

 private:
  Core();
  ~Core();
  void switchScene();
  void runTasks();
  void drawFrame();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> events_;

  RefPtr<Scene> running_;
  RefPtr<Scene> next_;

  Size frameSize_{720, 480};
  Size designSize_{720, 480};
  double frameInterval_ = 1.0 / 60.0;
  bool loopRunning_ = true;
  bool ended_ = false;
  uint64_t frames_ = 0;
  int logicSteps_ = 1;
  Renderer* renderer_ = nullptr;

  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
