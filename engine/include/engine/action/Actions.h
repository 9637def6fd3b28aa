// action: the concrete kinds: timed changes of position, scale, colour and opacity, jumps, an
// ease-in curve, and the composites (sequence, repeat) and one-shot steps that chain them.
// Every kind is made through its create(); the caller owns the result until it hands it to
// Node::runAction or to a composite.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

// Waits; a building block of sequences.
class Delay : public IntervalAction {
 public:
  static std::unique_ptr<Delay> create(double duration);
  void progress(float /*t*/) override {}

 protected:
  explicit Delay(double duration) : IntervalAction(duration) {}
};

// Moves the target in a straight line to a position in its parent.
class MoveTo : public IntervalAction {
 public:
  static std::unique_ptr<MoveTo> create(double duration, Vec2 position);
  void progress(float t) override;

 protected:
  MoveTo(double duration, Vec2 position) : IntervalAction(duration), end_(position) {}
  void onStart() override;

 private:
  Vec2 start_;
  Vec2 end_;
};

// Moves the target by an offset from where it is when the action starts.
class MoveBy : public IntervalAction {
 public:
  static std::unique_ptr<MoveBy> create(double duration, Vec2 delta);
  void progress(float t) override;

 protected:
  MoveBy(double duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
  void onStart() override;

 private:
  Vec2 start_;
  Vec2 delta_;
};

class ScaleTo : public IntervalAction {
 public:
  static std::unique_ptr<ScaleTo> create(double duration, float scale);
  static std::unique_ptr<ScaleTo> create(double duration, float scaleX, float scaleY);
  void progress(float t) override;

 protected:
  ScaleTo(double duration, float scaleX, float scaleY)
      : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}
  void onStart() override;

 private:
  float startX_ = 1;
  float startY_ = 1;
  float endX_;
  float endY_;
};

// Changes the target's own colour (not the displayed, cascaded one).
class TintTo : public IntervalAction {
 public:
  static std::unique_ptr<TintTo> create(double duration, Color3B color);
  void progress(float t) override;

 protected:
  TintTo(double duration, Color3B color) : IntervalAction(duration), end_(color) {}
  void onStart() override;

 private:
  Color3B start_;
  Color3B end_;
};

// Changes the target's own opacity.
class FadeTo : public IntervalAction {
 public:
  static std::unique_ptr<FadeTo> create(double duration, uint8_t opacity);
  void progress(float t) override;

 protected:
  FadeTo(double duration, uint8_t opacity) : IntervalAction(duration), end_(opacity) {}
  void onStart() override;

 private:
  uint8_t start_ = 255;
  uint8_t end_;
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
 public:
  static std::unique_ptr<FadeOut> create(double duration);

 protected:
  explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

// Travels to a position in `jumps` parabolic hops of `height` above the straight path; lands
// exactly on the position. No hops (jumps <= 0) is a straight move.
class JumpTo : public IntervalAction {
 public:
  static std::unique_ptr<JumpTo> create(double duration, Vec2 position, float height, int jumps);
  void progress(float t) override;

 protected:
  JumpTo(double duration, Vec2 position, float height, int jumps)
      : IntervalAction(duration), end_(position), height_(height), jumps_(jumps > 0 ? jumps : 0) {}
  void onStart() override;

 private:
  Vec2 start_;
  Vec2 end_;
  float height_;
  int jumps_;
};

// Runs an interval action on the curve t^rate: slow at first for rate > 1.
class EaseIn : public IntervalAction {
 public:
  // A null inner action makes an ease that does nothing.
  static std::unique_ptr<EaseIn> create(std::unique_ptr<IntervalAction> inner, float rate);
  void progress(float t) override;

 protected:
  EaseIn(std::unique_ptr<IntervalAction> inner, float rate);
  void onStart() override;

 private:
  std::unique_ptr<IntervalAction> inner_;
  float rate_;
};

// Runs actions one after another. The time an action leaves over goes to the next one, so a
// chain ends exactly when the sum of its durations has passed, and an instant action runs in
// the frame the one before it ends.
class Sequence : public Action {
 public:
  // Null entries are skipped.
  static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<Action>> actions);
  template <typename... Kinds>
  static std::unique_ptr<Sequence> create(std::unique_ptr<Kinds>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    list.reserve(sizeof...(actions));
    (list.push_back(std::move(actions)), ...);
    return create(std::move(list));
  }

  void start(Node* target) override;
  double advance(double dt) override;
  bool isDone() const override { return index_ >= actions_.size(); }
  double duration() const override;

 protected:
  explicit Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {}

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  size_t index_ = 0;
};

// Runs an action `times` times over, restarting it each time; leftover time carries over.
class Repeat : public Action {
 public:
  // A null action or zero times is done at once.
  static std::unique_ptr<Repeat> create(std::unique_ptr<Action> inner, unsigned times);

  void start(Node* target) override;
  double advance(double dt) override;
  bool isDone() const override { return !inner_ || count_ >= times_; }
  double duration() const override;

 protected:
  Repeat(std::unique_ptr<Action> inner, unsigned times) : inner_(std::move(inner)), times_(times) {}

 private:
  std::unique_ptr<Action> inner_;
  unsigned times_;
  unsigned count_ = 0;
};

// Restarts an action whenever it ends, until stopped. An action that ends without using any
// time (an instant one) runs at most once a frame.
class RepeatForever : public Action {
 public:
  // A null action is done at once.
  static std::unique_ptr<RepeatForever> create(std::unique_ptr<Action> inner);

  void start(Node* target) override;
  double advance(double dt) override;
  bool isDone() const override { return !inner_; }

 protected:
  explicit RepeatForever(std::unique_ptr<Action> inner) : inner_(std::move(inner)) {}

 private:
  std::unique_ptr<Action> inner_;
};

// Calls a function once. The function may stop or add actions and change the tree.
class CallBack : public InstantAction {
 public:
  static std::unique_ptr<CallBack> create(std::function<void()> function);

 protected:
  explicit CallBack(std::function<void()> function) : function_(std::move(function)) {}
  void execute() override;

 private:
  std::function<void()> function_;
};

// Removes the target from its parent with cleanup, which also stops the target's actions.
class RemoveSelf : public InstantAction {
 public:
  static std::unique_ptr<RemoveSelf> create();

 protected:
  RemoveSelf() = default;
  void execute() override;
};

}  // namespace engine
