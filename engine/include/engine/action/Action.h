// action: the base of timed changes to a node. Actions advance by frame time and hand back the
// time they did not use, so that sequences and repeats carry it over exactly.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Action {
 public:
  Action() = default;
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  // Binds the action to its target and sets it back to its beginning; called at every (re)start.
  virtual void start(Node* target) { target_ = target; }
  // Advances by dt seconds; returns the part of dt left over after the action finished (0 while
  // it is still going).
  virtual double advance(double dt) = 0;
  virtual bool isDone() const = 0;
  // Seconds from start to end; 0 for instant actions and for endless ones.
  virtual double duration() const { return 0; }

  // Non-owning; the node the action runs on.
  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = Node::kNoTag;
};

// An action that runs over a duration and maps progress 0..1 onto its target.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}

  void start(Node* target) override;
  double advance(double dt) override;
  bool isDone() const override { return done_; }
  double duration() const override { return duration_; }

  // Puts the target where the action is at progress t (0..1). Eases call it with a remapped t.
  virtual void progress(float t) = 0;

 protected:
  // Reads the target's starting state; called by start().
  virtual void onStart() {}

 private:
  double duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

// An action that does its whole work at once, in the frame where it is reached.
class InstantAction : public Action {
 public:
  void start(Node* target) override;
  double advance(double dt) override;
  bool isDone() const override { return done_; }

 protected:
  virtual void execute() = 0;

 private:
  bool done_ = false;
};

}  // namespace engine
