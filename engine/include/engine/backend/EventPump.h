// backend: EventPump, turns SDL's queued events into the engine's: mouse and fingers into
// touches in design coordinates, Escape and Backspace into the back key, window closing into
// Core::end(), focus changes into the application's background and foreground hooks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/event/EventListener.h"

namespace engine {

class Application;

class EventPump {
 public:
  // Starts SDL's event subsystem (no display needed); null when it cannot.
  static std::unique_ptr<EventPump> create();
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Delivers every queued event. Locations map through Core::frameToDesign, so the Core's frame
  // size must be the window's. `application` may be null.
  void pump(Application* application);

 private:
  EventPump() = default;
  void touchDown(int64_t source, Vec2 pixel);
  void touchMove(int64_t source, Vec2 pixel);
  void touchUp(int64_t source, Vec2 pixel, bool cancelled);

  // SDL's source (mouse 0, fingers by id) to the engine's touch; ids are handed out in order.
  std::map<int64_t, Touch> touches_;
  int nextId_ = 0;
};

}  // namespace engine
