// event: delivers touches, keys and custom events to listeners. Listeners added or removed
// during a dispatch are safe: a removed one hears nothing more, an added one starts with the
// next event.
//
// Order for touches and keys: fixed priorities below 0 (lowest first), then node-bound
// listeners front-most first (the drawing order of the running scene, reversed), then fixed
// priorities above 0. Custom events reach their listeners in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

// Hears every touch and key the dispatcher is given, before any listener does (a recorder of the
// input, say). Touch phases are those of TouchListener.
class InputObserver {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };
  virtual ~InputObserver() = default;
  virtual void onTouch(Phase phase, const Touch& touch) = 0;
  virtual void onKey(bool pressed, int keyCode) = 0;
};

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The listener follows the node (not owned; the node's destructor removes its listeners).
  void addListener(const RefPtr<EventListener>& listener, Node* node);
  // Fixed priority must not be 0 (0 is the node-bound tier).
  void addListener(const RefPtr<EventListener>& listener, int fixedPriority);
  void removeListener(EventListener* listener);
  void removeListenersOf(const Node* node);
  void removeAllListeners();

  void dispatchTouchBegan(const Touch& touch);
  void dispatchTouchMoved(const Touch& touch);
  void dispatchTouchEnded(const Touch& touch);
  void dispatchTouchCancelled(const Touch& touch);
  void dispatchKeyPressed(int keyCode);
  void dispatchKeyReleased(int keyCode);
  // Not owned; null for none. It must outlive its time as the observer.
  void setObserver(InputObserver* observer) { observer_ = observer; }

  // Calls every listener of that name at once, before returning.
  void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

 private:
  std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind) const;
  void dispatchClaimed(const Touch& touch, int phase);
  static bool hears(const EventListener& listener);

  // The touch and key orders as last worked out, kept while neither the listeners, the running
  // scene nor any tree's drawing order changed.
  struct Order {
    bool valid = false;
    uint64_t listeners = 0;
    uint64_t tree = 0;
    const void* scene = nullptr;
    std::vector<RefPtr<EventListener>> order;
  };
  std::vector<RefPtr<EventListener>> workOutOrder(EventListener::Kind kind) const;

  InputObserver* observer_ = nullptr;
  std::vector<RefPtr<EventListener>> listeners_;
  uint64_t listenersVersion_ = 0;  // grows with every listener added or removed
  mutable Order touchOrder_;
  mutable Order keyOrder_;
  // Which listeners claimed which touch id, in dispatch order.
  std::unordered_map<int, std::vector<RefPtr<TouchListener>>> claims_;
};

}  // namespace engine
