/*
 * Drains SDL's event queue and turns it into engine calls: touches and keys for the dispatcher,
 * focus changes for the application, quit for Core. The left mouse button and fingers share one
 * path, in which touchDown() opens an entry in touches_ by source, touchMove() updates it and
 * touchUp() removes it. Moves and releases from a source with no entry are dropped, so listeners
 * get them only after a began.
 */
#include "engine/backend/EventPump.h"

#include <SDL.h>

#include <limits>

#include "backend/SdlHandles.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
namespace {

// Finger ids are SDL's own numbers; the mouse gets one they do not use.
constexpr int64_t kMouse = std::numeric_limits<int64_t>::min();

// Escape, Backspace and Android's back key all become one back code; other keys pass through with
// SDL's own value.
int keyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return keys::kBack;
    default:
      return static_cast<int>(key);
  }
}

// SDL gives finger positions as fractions of the window, while the touch methods take pixels: x
// 0.5 on a frame 800 wide becomes 400.
Vec2 fingerPixel(const SDL_TouchFingerEvent& finger) {
  const Size frame = Core::instance().frameSize();
  return {finger.x * frame.width, finger.y * frame.height};
}

// Focus lost and gained: the application's background and foreground hooks.
void windowEvent(const SDL_WindowEvent& window, Application* application) {
  if (!application) return;
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) application->enteredBackground();
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) application->enteredForeground();
}

}  // namespace

// Starts SDL's event subsystem before the object exists, so the destructor's quit is matched by a
// successful init.
std::unique_ptr<EventPump> EventPump::create() {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    logSdlError("SDL_InitSubSystem(events)");
    return nullptr;
  }
  return std::unique_ptr<EventPump>(new EventPump);
}

EventPump::~EventPump() {
  // SDL counts subsystem inits, so this gives back only the one taken in create().
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void EventPump::pump(Application* application) {
  EventDispatcher& events = Core::instance().events();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop goes on after this, so events queued behind the quit are still delivered.
        Core::instance().end();
        break;
      case SDL_WINDOWEVENT:
        windowEvent(event.window, application);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events of their own; the finger events are used.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          touchDown(kMouse,
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          touchMove(kMouse,
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          touchUp(kMouse, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                  false);
        }
        break;
      case SDL_FINGERDOWN:
        touchDown(event.tfinger.fingerId, fingerPixel(event.tfinger));
        break;
      case SDL_FINGERMOTION:
        touchMove(event.tfinger.fingerId, fingerPixel(event.tfinger));
        break;
      case SDL_FINGERUP:
        touchUp(event.tfinger.fingerId, fingerPixel(event.tfinger), false);
        break;
      case SDL_KEYDOWN:
        // A held key makes SDL repeat the key-down; only the first is passed on, so one press
        // gives one call.
        if (!event.key.repeat) events.dispatchKeyPressed(keyCode(event.key.keysym.sym));
        break;
      case SDL_KEYUP:
        events.dispatchKeyReleased(keyCode(event.key.keysym.sym));
        break;
      default:
        break;
    }
  }
}

void EventPump::touchDown(int64_t source, Vec2 pixel) {
  // A press whose release was lost (outside the window) is cancelled first.
  if (touches_.count(source)) touchUp(source, pixel, true);
  Touch touch;
  // Ids count presses, not sources: if a finger's touch 7 is cancelled above, its new press gets a
  // later id and listeners can tell the two apart.
  touch.id = nextId_++;
  // All three positions start equal, so a new touch shows no movement.
  touch.location = touch.previousLocation = touch.startLocation =
      Core::instance().frameToDesign(pixel);
  touches_[source] = touch;
  Core::instance().events().dispatchTouchBegan(touch);
}

void EventPump::touchMove(int64_t source, Vec2 pixel) {
  const auto found = touches_.find(source);
  if (found == touches_.end()) return;
  Touch& touch = found->second;
  // Saved before the new position overwrites it; the difference between the two is this one step,
  // not the distance from the start.
  touch.previousLocation = touch.location;
  touch.location = Core::instance().frameToDesign(pixel);
  Core::instance().events().dispatchTouchMoved(touch);
}

void EventPump::touchUp(int64_t source, Vec2 pixel, bool cancelled) {
  const auto found = touches_.find(source);
  if (found == touches_.end()) return;
  // Copied and erased before dispatch: the reference would dangle after the erase, and a listener
  // that runs now finds the source already free.
  Touch touch = found->second;
  touches_.erase(found);
  touch.previousLocation = touch.location;
  touch.location = Core::instance().frameToDesign(pixel);
  EventDispatcher& events = Core::instance().events();
  if (cancelled) {
    events.dispatchTouchCancelled(touch);
  } else {
    events.dispatchTouchEnded(touch);
  }
}

}  // namespace engine
