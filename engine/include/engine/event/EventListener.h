// event: the listeners that the dispatcher delivers touches, keys and custom events to. A
// listener bound to a node hears nothing while that node is not active (not in the running
// scene, or paused).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// One finger (or the mouse), in design coordinates.
struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 previousLocation;
  Vec2 startLocation;
};

// Key codes the engine reports; the rest pass through from the backend unchanged.
namespace keys {
constexpr int kBack = 6;
}  // namespace keys

class EventListener : public Ref {
 public:
  enum class Kind { Touch, Keyboard, Custom };

  Kind kind() const { return kind_; }
  // The node whose activity and drawing order the listener follows; null for fixed priority.
  Node* node() const { return node_; }
  int fixedPriority() const { return fixedPriority_; }
  bool isRegistered() const { return registered_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 protected:
  explicit EventListener(Kind kind) : kind_(kind) {}

 private:
  friend class EventDispatcher;
  Kind kind_;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  bool registered_ = false;
  bool enabled_ = true;
};

// Touches one at a time: a listener claims a touch by returning true from onBegan, and then
// gets its moves, end or cancel. A swallowing listener keeps its claimed touches from the
// listeners behind it.
class TouchListener : public EventListener {
 public:
  static RefPtr<TouchListener> create() { return RefPtr<TouchListener>(new TouchListener); }

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallowTouches = false;

 private:
  TouchListener() : EventListener(Kind::Touch) {}
};

class KeyboardListener : public EventListener {
 public:
  static RefPtr<KeyboardListener> create() {
    return RefPtr<KeyboardListener>(new KeyboardListener);
  }

  std::function<void(int keyCode)> onPressed;
  std::function<void(int keyCode)> onReleased;

 private:
  KeyboardListener() : EventListener(Kind::Keyboard) {}
};

// Hears the custom events of one name; `userData` is the dispatcher's caller's, not owned.
class CustomListener : public EventListener {
 public:
  static RefPtr<CustomListener> create(std::string eventName,
                                       std::function<void(void* userData)> callback) {
    return RefPtr<CustomListener>(new CustomListener(std::move(eventName), std::move(callback)));
  }

  const std::string& eventName() const { return eventName_; }
  const std::function<void(void*)>& callback() const { return callback_; }

 private:
  CustomListener(std::string eventName, std::function<void(void*)> callback)
      : EventListener(Kind::Custom),
        eventName_(std::move(eventName)),
        callback_(std::move(callback)) {}
  std::string eventName_;
  std::function<void(void*)> callback_;
};

}  // namespace engine
