#include "engine/action/ActionManager.h"

#include <algorithm>

namespace engine {

struct ActionManager::Slot {
  std::unique_ptr<Action> action;
  bool fresh = false;  // added during the current pass; first advances in the next one
  bool dead = false;   // done or removed; freed by the sweep
};

struct ActionManager::Element {
  // Null once removeAll() has detached the element during a pass: the node may be destroyed
  // before the sweep, and its address reused by a node that gets actions of its own.
  Node* target = nullptr;
  std::vector<Slot> slots;
  bool paused = false;
  bool dirty = false;  // has dead or fresh slots: the sweep visits only such elements
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
  // As in sweep(): the actions may hold the last references to nodes whose destructors call
  // removeAll(), so the manager is emptied before anything is freed.
  auto doomed = std::move(elements_);
  elements_.clear();
  byTarget_.clear();
  doomed.clear();
}

ActionManager::Element* ActionManager::element(const Node* target) const {
  const auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

Action* ActionManager::add(std::unique_ptr<Action> action, Node* target) {
  if (!action || !target) return nullptr;
  Element* owner = element(target);
  if (!owner) {
    auto fresh = std::make_unique<Element>();
    fresh->target = target;
    fresh->paused = !target->isActive();
    owner = fresh.get();
    elements_.push_back(std::move(fresh));
    byTarget_.emplace(target, owner);
  }
  Action* added = action.get();
  Slot slot;
  slot.action = std::move(action);
  slot.fresh = updating_;
  owner->dirty = owner->dirty || updating_;
  owner->slots.push_back(std::move(slot));
  added->start(target);
  return added;
}

void ActionManager::remove(const Action* action) {
  if (!action) return;
  Element* owner = element(action->target());
  if (!owner) return;
  for (Slot& slot : owner->slots) {
    if (slot.action.get() != action) continue;
    slot.dead = true;
    owner->dirty = true;
  }
  if (!updating_) sweep();
}

void ActionManager::removeAll(const Node* target) {
  Element* owner = element(target);
  if (!owner) return;
  for (Slot& slot : owner->slots) slot.dead = true;
  owner->dirty = true;
  owner->target = nullptr;
  byTarget_.erase(target);
  if (!updating_) sweep();
}

void ActionManager::removeByTag(int tag, const Node* target) {
  Element* owner = element(target);
  if (!owner) return;
  for (Slot& slot : owner->slots) {
    if (slot.action->tag() != tag) continue;
    slot.dead = true;
    owner->dirty = true;
  }
  if (!updating_) sweep();
}

Action* ActionManager::byTag(int tag, const Node* target) const {
  if (const Element* owner = element(target)) {
    for (const Slot& slot : owner->slots) {
      if (!slot.dead && slot.action->tag() == tag) return slot.action.get();
    }
  }
  return nullptr;
}

size_t ActionManager::count(const Node* target) const {
  const Element* owner = element(target);
  if (!owner) return 0;
  return static_cast<size_t>(std::count_if(owner->slots.begin(), owner->slots.end(),
                                           [](const Slot& slot) { return !slot.dead; }));
}

void ActionManager::setPaused(const Node* target, bool paused) {
  if (Element* owner = element(target)) owner->paused = paused;
}

bool ActionManager::isPaused(const Node* target) const {
  const Element* owner = element(target);
  return owner && owner->paused;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Elements and slots may be appended while actions run, so both are walked by index; the
  // actions themselves never move.
  const size_t elementCount = elements_.size();
  for (size_t e = 0; e < elementCount; ++e) {
    Element* owner = elements_[e].get();
    if (!owner->target || owner->paused) continue;
    // An action may drop the last reference to its own target; the node then dies here, after
    // its element is done with it.
    const RefPtr<Node> guard(owner->target);
    for (size_t i = 0; i < owner->slots.size(); ++i) {
      if (owner->slots[i].dead || owner->slots[i].fresh) continue;
      Action* action = owner->slots[i].action.get();
      action->advance(dt);
      if (action->isDone()) {
        owner->slots[i].dead = true;
        owner->dirty = true;
      }
      // The action may have paused its target or stopped all of its actions.
      if (!owner->target || owner->paused) break;
    }
  }
  updating_ = false;
  sweep();
}

void ActionManager::sweep() {
  // Freeing an action can free a node (a call-back holding the last reference), whose
  // destructor comes back here: the dead actions die only once the lists are consistent.
  std::vector<std::unique_ptr<Action>> doomed;
  bool emptied = false;
  for (auto& owner : elements_) {
    if (!owner->dirty) continue;
    owner->dirty = false;
    auto& slots = owner->slots;
    for (Slot& slot : slots) {
      if (slot.dead) doomed.push_back(std::move(slot.action));
      slot.fresh = false;
    }
    slots.erase(
        std::remove_if(slots.begin(), slots.end(), [](const Slot& slot) { return slot.dead; }),
        slots.end());
    emptied = emptied || slots.empty();
  }
  if (emptied) {
    const auto empty = [this](const std::unique_ptr<Element>& owner) {
      if (!owner->slots.empty()) return false;
      if (owner->target) byTarget_.erase(owner->target);
      return true;
    };
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), empty), elements_.end());
  }
  doomed.clear();
}

}  // namespace engine
