/*
 * Drives one engine::Core for a host that supplies frames and input. Start() configures the core,
 * the file paths and the settings before launching, and s_pApp is set only once the launch
 * succeeded. That pointer gates the rest: SetConfigPort() works only while it is null, the other
 * calls only after it is set.
 */
#include "HostSession.h"

#include "app/AppInit.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Renderer.h"

namespace varnok::host {
namespace {

constexpr engine::Size kDesign{720, 480};

// The launched application, owned by the library; null until Start() succeeds.
engine::Application* s_pApp = nullptr;

// Static because the core is given a bare pointer to it, which must stay valid after Start()
// returns.
engine::Renderer& Nowhere() {
  static engine::NullRenderer renderer;
  return renderer;
}

}  // namespace

bool Start(const std::string& assets, const std::string& dataDir) {
  if (s_pApp != nullptr || assets.empty() || dataDir.empty()) return false;
  engine::Core& core = engine::Core::instance();
  core.setDesignResolution(kDesign, engine::ResolutionPolicy::ExactFit);
  core.setFrameSize(kDesign);
  core.setRenderer(&Nowhere());
  engine::FileReader::shared().setSearchPaths({assets});
  engine::SettingsStore::setShared(engine::SettingsStore::open(dataDir + "/settings.db"));
  engine::Application* app = VarnokAppInit();
  if (!app->launched()) return false;
  s_pApp = app;
  return true;
}

bool SetConfigPort(int port) {
  // The null test comes first, so a port given after the start never reaches VarnokSetConfigPort.
  return s_pApp == nullptr && VarnokSetConfigPort(port);
}

bool Step(int frames) {
  engine::Core& core = engine::Core::instance();
  if (s_pApp == nullptr || frames < 0 || core.hasEnded()) return false;
  // The end is tested before each frame: if the second of 3 frames ends the game, the third is not
  // run and the result is false.
  for (int i = 0; i < frames && !core.hasEnded(); ++i) {
    core.step(static_cast<float>(core.frameInterval()));
  }
  return !core.hasEnded();
}

void Touch(int phase, float x, float y) {
  if (s_pApp == nullptr || phase < 0 || phase > 3) return;
  engine::Core& core = engine::Core::instance();
  // One finger: each touch starts where it went down and moves on from its last place.
  static engine::Touch s_touch;
  const engine::Vec2 location = core.frameToDesign({x, y});
  // A touch down also resets the location, so the next line makes its previous place equal its new
  // one. Down at design point (10, 10), then moved to (15, 10), gives start and previous (10, 10).
  if (phase == 0) s_touch.startLocation = s_touch.location = location;
  s_touch.previousLocation = s_touch.location;
  s_touch.location = location;
  engine::EventDispatcher& events = core.events();
  switch (phase) {
    case 0:
      events.dispatchTouchBegan(s_touch);
      break;
    case 1:
      events.dispatchTouchMoved(s_touch);
      break;
    case 2:
      events.dispatchTouchEnded(s_touch);
      break;
    default:
      events.dispatchTouchCancelled(s_touch);
      break;
  }
}

void Back() {
  if (s_pApp == nullptr) return;
  engine::EventDispatcher& events = engine::Core::instance().events();
  events.dispatchKeyPressed(engine::keys::kBack);
  events.dispatchKeyReleased(engine::keys::kBack);
}

void Pause() {
  if (s_pApp != nullptr) s_pApp->enteredBackground();
}

void Resume() {
  if (s_pApp != nullptr) s_pApp->enteredForeground();
}

}  // namespace varnok::host
