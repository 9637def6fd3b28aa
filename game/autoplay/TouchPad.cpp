/*
 * Builds engine touches and dispatches them as one began, any number of moved and one ended event,
 * a tap being a sweep of one point.
 */
#include "autoplay/TouchPad.h"

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"

engine::Vec2 TouchPad::Centre(const engine::Node& node) {
  const engine::Size size = node.contentSize();
  return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

void TouchPad::Tap(engine::Vec2 point) {
  Sweep({point});
}

void TouchPad::Sweep(const std::vector<engine::Vec2>& points) {
  if (points.empty()) return;
  engine::EventDispatcher& events = engine::Core::instance().events();
  engine::Touch touch;
  // Each touch gets a new id, the first being 1.
  touch.id = ++m_nextId;
  touch.location = touch.previousLocation = touch.startLocation = points.front();
  events.dispatchTouchBegan(touch);
  for (size_t i = 1; i < points.size(); ++i) {
    // Saved before the location is overwritten, so listeners can work out the movement.
    touch.previousLocation = touch.location;
    touch.location = points[i];
    events.dispatchTouchMoved(touch);
  }
  events.dispatchTouchEnded(touch);
}
