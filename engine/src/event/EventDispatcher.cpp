#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr const char* kTag = "event";

// The phases that follow a claim; dispatchClaimed takes one of these.
constexpr int kMoved = 0;
constexpr int kEnded = 1;
constexpr int kCancelled = 2;

// Numbers the listeners' nodes in drawing order (the walk of Node::visit), so a higher number
// means drawn later, that is, in front. Invisible nodes are numbered too: they still hear. The
// walk goes down only into subtrees that hold a listener's node (`wanted`, sorted: the nodes and
// all their ancestors), which keeps their relative order and skips the rest of a busy scene.
void numberInDrawingOrder(const Node* node, const std::vector<const Node*>& wanted,
                          std::vector<std::pair<const Node*, size_t>>& numbers) {
  const auto isWanted = [&wanted](const Node* n) {
    return std::binary_search(wanted.begin(), wanted.end(), n);
  };
  const std::vector<RefPtr<Node>>& kids = node->orderedChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) {
    if (isWanted(kids[i].get())) numberInDrawingOrder(kids[i].get(), wanted, numbers);
  }
  numbers.emplace_back(node, numbers.size());
  for (; i < kids.size(); ++i) {
    if (isWanted(kids[i].get())) numberInDrawingOrder(kids[i].get(), wanted, numbers);
  }
}

// A node can be running in a scene that is not (or no longer) the running one while scenes
// switch; its listeners wait for their own scene, whatever the event.
bool inRunningScene(const Node* node) {
  while (node->parent()) node = node->parent();
  return node == Core::instance().runningScene();
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners may outlive the dispatcher (their owners hold them); leave them unregistered so
// they never point at a dead node.
EventDispatcher::~EventDispatcher() {
  removeAllListeners();
}

void EventDispatcher::addListener(const RefPtr<EventListener>& listener, Node* node) {
  if (!listener || !node || listener->registered_) {
    logDebug(kTag, "listener refused: null, unbound or already registered");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  listener->registered_ = true;
  listeners_.push_back(listener);
  ++listenersVersion_;
}

void EventDispatcher::addListener(const RefPtr<EventListener>& listener, int fixedPriority) {
  if (!listener || fixedPriority == 0 || listener->registered_) {
    logDebug(kTag, "listener refused: null, priority 0 or already registered");
    return;
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  listener->registered_ = true;
  listeners_.push_back(listener);
  ++listenersVersion_;
}

void EventDispatcher::removeListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  // Keep our reference until the bookkeeping is done: ours may be the last one.
  RefPtr<EventListener> keep(listener);
  listener->registered_ = false;
  listener->node_ = nullptr;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), keep), listeners_.end());
  ++listenersVersion_;
  // The kept orders hold references too: a removed listener must not live on in them.
  touchOrder_ = {};
  keyOrder_ = {};
  for (auto it = claims_.begin(); it != claims_.end();) {
    auto& claimers = it->second;
    claimers.erase(std::remove_if(claimers.begin(), claimers.end(),
                                  [listener](const RefPtr<TouchListener>& claimer) {
                                    return claimer.get() == listener;
                                  }),
                   claimers.end());
    it = claimers.empty() ? claims_.erase(it) : std::next(it);
  }
}

void EventDispatcher::removeListenersOf(const Node* node) {
  if (!node) return;
  // References, not raw pointers: dropping one listener can free a node whose destructor
  // removes (and frees) others of this list.
  std::vector<RefPtr<EventListener>> bound;
  for (const auto& listener : listeners_) {
    if (listener->node_ == node) bound.push_back(listener);
  }
  for (const auto& listener : bound) removeListener(listener.get());
}

void EventDispatcher::removeAllListeners() {
  // Swap first: a listener released here may own a node whose destructor calls back in.
  std::vector<RefPtr<EventListener>> all;
  all.swap(listeners_);
  ++listenersVersion_;
  touchOrder_ = {};
  keyOrder_ = {};
  claims_.clear();
  for (const auto& listener : all) {
    listener->registered_ = false;
    listener->node_ = nullptr;
  }
}

bool EventDispatcher::hears(const EventListener& listener) {
  return listener.registered_ && listener.enabled_ &&
         (!listener.node_ || listener.node_->isActive());
}

// Kept from one dispatch to the next until a listener comes or goes, the running scene changes
// or any tree's drawing order changes (Node::treeVersion), so a new touch need not walk the
// tree. Whether a listener hears is still asked at each dispatch.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
  Order& kept = kind == EventListener::Kind::Touch ? touchOrder_ : keyOrder_;
  const void* scene = Core::instance().runningScene();
  if (!kept.valid || kept.listeners != listenersVersion_ || kept.tree != Node::treeVersion() ||
      kept.scene != scene) {
    kept.order = workOutOrder(kind);
    kept.listeners = listenersVersion_;
    kept.tree = Node::treeVersion();
    kept.scene = scene;
    kept.valid = true;
  }
  return kept.order;
}

// From the running scene's drawing order. Equal fixed priorities keep the order they were added
// in; on one node the later-added listener comes first, as a later sibling would.
std::vector<RefPtr<EventListener>> EventDispatcher::workOutOrder(EventListener::Kind kind) const {
  struct Entry {
    EventListener* listener;
    size_t added;
    size_t drawn;
  };
  std::vector<Entry> before, bound, after;
  for (size_t i = 0; i < listeners_.size(); ++i) {
    EventListener* listener = listeners_[i].get();
    if (listener->kind_ != kind) continue;
    if (listener->node_) {
      bound.push_back({listener, i, 0});
    } else {
      (listener->fixedPriority_ < 0 ? before : after).push_back({listener, i, 0});
    }
  }

  if (!bound.empty()) {
    std::vector<const Node*> wanted;
    for (const Entry& entry : bound) {
      for (const Node* n = entry.listener->node_; n != nullptr; n = n->parent()) {
        wanted.push_back(n);
      }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<std::pair<const Node*, size_t>> numbers;
    const Scene* scene = Core::instance().runningScene();
    if (scene != nullptr && std::binary_search(wanted.begin(), wanted.end(), scene)) {
      numberInDrawingOrder(scene, wanted, numbers);
    }
    std::sort(numbers.begin(), numbers.end());
    bound.erase(
        std::remove_if(bound.begin(), bound.end(),
                       [&numbers](Entry& entry) {
                         const auto found = std::lower_bound(
                             numbers.begin(), numbers.end(),
                             std::pair<const Node*, size_t>(entry.listener->node_, 0));
                         if (found == numbers.end() || found->first != entry.listener->node_) {
                           return true;
                         }
                         entry.drawn = found->second;
                         return false;
                       }),
        bound.end());
    std::sort(bound.begin(), bound.end(), [](const Entry& a, const Entry& b) {
      return a.drawn != b.drawn ? a.drawn > b.drawn : a.added > b.added;
    });
  }

  auto byPriority = [](const Entry& a, const Entry& b) {
    return a.listener->fixedPriority_ != b.listener->fixedPriority_
               ? a.listener->fixedPriority_ < b.listener->fixedPriority_
               : a.added < b.added;
  };
  std::sort(before.begin(), before.end(), byPriority);
  std::sort(after.begin(), after.end(), byPriority);

  std::vector<RefPtr<EventListener>> result;
  result.reserve(before.size() + bound.size() + after.size());
  for (const auto* tier : {&before, &bound, &after}) {
    for (const Entry& entry : *tier) result.emplace_back(entry.listener);
  }
  return result;
}

void EventDispatcher::dispatchTouchBegan(const Touch& touch) {
  if (observer_) observer_->onTouch(InputObserver::Phase::Began, touch);
  // Claims still open for this id lost their end; they must not hear this new touch's moves.
  claims_.erase(touch.id);
  for (const auto& entry : ordered(EventListener::Kind::Touch)) {
    if (!hears(*entry)) continue;
    auto* listener = static_cast<TouchListener*>(entry.get());
    if (!listener->onBegan || !listener->onBegan(touch)) continue;
    // A listener that removed itself in its own callback claims nothing.
    if (listener->registered_) claims_[touch.id].emplace_back(listener);
    if (listener->swallowTouches) break;
  }
}

void EventDispatcher::dispatchTouchMoved(const Touch& touch) {
  if (observer_) observer_->onTouch(InputObserver::Phase::Moved, touch);
  dispatchClaimed(touch, kMoved);
}
void EventDispatcher::dispatchTouchEnded(const Touch& touch) {
  if (observer_) observer_->onTouch(InputObserver::Phase::Ended, touch);
  dispatchClaimed(touch, kEnded);
}
void EventDispatcher::dispatchTouchCancelled(const Touch& touch) {
  if (observer_) observer_->onTouch(InputObserver::Phase::Cancelled, touch);
  dispatchClaimed(touch, kCancelled);
}

// The claim list is in dispatch order and a swallowing claimer ended the began walk, so it can
// only be last; stopping at it still matters when swallowTouches was turned on after the claim.
void EventDispatcher::dispatchClaimed(const Touch& touch, int phase) {
  auto found = claims_.find(touch.id);
  if (found == claims_.end()) return;
  std::vector<RefPtr<TouchListener>> claimers = found->second;
  if (phase != kMoved) claims_.erase(found);
  for (const auto& listener : claimers) {
    if (!hears(*listener)) continue;
    const auto& callback = phase == kMoved   ? listener->onMoved
                           : phase == kEnded ? listener->onEnded
                                             : listener->onCancelled;
    if (callback) callback(touch);
    if (listener->swallowTouches) break;
  }
}

void EventDispatcher::dispatchKeyPressed(int keyCode) {
  if (observer_) observer_->onKey(true, keyCode);
  for (const auto& entry : ordered(EventListener::Kind::Keyboard)) {
    if (!hears(*entry)) continue;
    auto* listener = static_cast<KeyboardListener*>(entry.get());
    if (listener->onPressed) listener->onPressed(keyCode);
  }
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
  if (observer_) observer_->onKey(false, keyCode);
  for (const auto& entry : ordered(EventListener::Kind::Keyboard)) {
    if (!hears(*entry)) continue;
    auto* listener = static_cast<KeyboardListener*>(entry.get());
    if (listener->onReleased) listener->onReleased(keyCode);
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
  std::vector<RefPtr<CustomListener>> named;
  for (const auto& entry : listeners_) {
    if (entry->kind_ != EventListener::Kind::Custom) continue;
    auto* listener = static_cast<CustomListener*>(entry.get());
    if (listener->eventName() == name) named.emplace_back(listener);
  }
  for (const auto& listener : named) {
    if (!hears(*listener) || !listener->callback()) continue;
    if (listener->node_ && !inRunningScene(listener->node_)) continue;
    listener->callback()(userData);
  }
}

}  // namespace engine
