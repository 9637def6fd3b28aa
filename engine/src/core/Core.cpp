/*
 * Drives the engine one frame per step(): posted tasks run first, then timers and actions advance,
 * a requested scene takes over, and the frame is drawn. Scene requests are only noted and carried
 * out inside step(), after the timers and actions, so a callback among those can ask for a change
 * while its own scene still runs. Only the task list is guarded by a mutex.
 */
#include "engine/core/Core.h"

#include "engine/action/ActionManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

Core::Core()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {}

Core::~Core() = default;

Core& Core::instance() {
  // Never destroyed: nodes held by process-wide singletons may outlive any static order.
  static Core* core = new Core;
  return *core;
}

void Core::reset() {
  Core& core = instance();
  // Both scenes are let go while the old managers still exist, since a scene's onExit() may use
  // them.
  RefPtr<Scene> old = std::move(core.running_);
  core.next_.reset();
  if (old && old->isRunning()) old->onExit();
  old.reset();
  {
    const std::lock_guard<std::mutex> lock(core.tasksMutex_);
    core.tasks_.clear();
  }
  core.events_->removeAllListeners();
  core.scheduler_ = std::make_unique<Scheduler>();
  core.actions_ = std::make_unique<ActionManager>();
  core.events_ = std::make_unique<EventDispatcher>();
  core.frameSize_ = {720, 480};
  core.designSize_ = {720, 480};
  core.frameInterval_ = 1.0 / 60.0;
  core.loopRunning_ = true;
  core.ended_ = false;
  core.frames_ = 0;
  core.renderer_ = nullptr;
}

// Takes effect at the next switch. A later request replaces an earlier one, and null cancels it,
// leaving the running scene in place.
void Core::runWithScene(const RefPtr<Scene>& scene) {
  next_ = scene;
}

void Core::replaceScene(const RefPtr<Scene>& scene) {
  next_ = scene;
}

void Core::setDesignResolution(Size design, ResolutionPolicy /*policy*/) {
  // A size without positive width and height is ignored and the last one stays.
  if (design.width > 0 && design.height > 0) designSize_ = design;
}

Vec2 Core::frameToDesign(Vec2 pixel) const {
  if (frameSize_.width <= 0 || frameSize_.height <= 0) return {};
  // Scales to design units and flips y, which grows upwards there. With a 1440x960 frame and a
  // 720x480 design, pixel (360, 240) becomes (180, 360).
  return {pixel.x * designSize_.width / frameSize_.width,
          (frameSize_.height - pixel.y) * designSize_.height / frameSize_.height};
}

bool Core::step(float dt) {
  if (!loopRunning_) return false;
  runTasks();
  // Each pass gets the whole dt, so two passes advance time by twice dt.
  for (int i = 0; i < logicSteps_; ++i) {
    scheduler_->update(dt);
    actions_->update(dt);
  }
  // Switching last means a scene is drawn in the frame it enters, and its own timers first run
  // in the frame after it was first seen.
  switchScene();
  drawFrame();
  ++frames_;
  return true;
}

void Core::switchScene() {
  if (!next_) return;
  // Asking for the scene already running neither leaves nor enters it again.
  if (next_ == running_) {
    next_.reset();
    return;
  }
  RefPtr<Scene> old = std::move(running_);
  // Set before onEnter(), so code called from there already finds the new scene as the running
  // one.
  running_ = std::move(next_);
  running_->onEnter();
  if (old && old->isRunning()) old->onExit();
  // Released after the new scene has entered; then what neither scene holds can go.
  old.reset();
  // Runs after the release above, so textures held only by the old scene count as unused.
  TextureCache::shared().removeUnused();
}

void Core::runTasks() {
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard<std::mutex> lock(tasksMutex_);
    // Taken out in one swap so tasks run unlocked. A task that posts another does not block, and
    // the new one waits for the next step.
    due.swap(tasks_);
  }
  for (auto& task : due) task();
}

void Core::drawFrame() {
  // Without a renderer the logic still steps and nothing is drawn.
  if (!renderer_) return;
  renderer_->beginFrame();
  if (running_) running_->visit(*renderer_, AffineTransform::identity());
  renderer_->endFrame();
}

// May be called from any thread; tasks run in the order they were posted.
void Core::postTask(std::function<void()> task) {
  const std::lock_guard<std::mutex> lock(tasksMutex_);
  tasks_.push_back(std::move(task));
}

}  // namespace engine
