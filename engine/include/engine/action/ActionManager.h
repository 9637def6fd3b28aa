// action: runs the actions of every node. Actions added during a pass first advance in the
// next pass; finished and removed actions are freed after the pass, never during one, so an
// action may stop its own target's actions or remove the target from the tree.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target and keeps it until it is done or removed. Returns the
  // action, non-owning.
  Action* add(std::unique_ptr<Action> action, Node* target);
  void remove(const Action* action);
  void removeAll(const Node* target);
  void removeByTag(int tag, const Node* target);
  Action* byTag(int tag, const Node* target) const;
  size_t count(const Node* target) const;

  // A paused target's actions stand still.
  void setPaused(const Node* target, bool paused);
  bool isPaused(const Node* target) const;

  void update(float dt);

 private:
  struct Slot;
  struct Element;
  Element* element(const Node* target) const;
  void sweep();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> byTarget_;
  bool updating_ = false;
};

}  // namespace engine
