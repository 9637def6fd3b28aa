/*
 * Supplies the actions a node can run: moves, scales, tints and fades, groups of other actions,
 * and one-shot steps. An interpolation takes a snapshot of the node in onStart(), and progress(t)
 * works from that snapshot rather than from the node's current state, so two moves running on one
 * node overwrite each other instead of adding up. A composite calls start() on an inner action
 * before advance(), and passes on the time that advance() hands back unused. The same object can
 * be started many times, so start() has to put its progress back to the beginning.
 */
#include "engine/action/Actions.h"

#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Expects t in 0..1, as the narrowing cast does not clamp. The difference is taken as int, so
// going down works: 200 to 100 at t = 0.25 gives 175. Rounding makes 0 to 255 at 0.5 give 128,
// where truncating would give 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(
      std::lround(static_cast<float>(from) + static_cast<float>(to - from) * t));
}

}  // namespace

std::unique_ptr<Delay> Delay::create(double duration) {
  return std::unique_ptr<Delay>(new Delay(duration));
}

// --- Interpolations --------------------------------------------------------------------------
// Each lands on its end value exactly at t = 1: the lerp alone can miss it by a rounding step.

std::unique_ptr<MoveTo> MoveTo::create(double duration, Vec2 position) {
  return std::unique_ptr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::onStart() {
  start_ = target_->position();
}

void MoveTo::progress(float t) {
  target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

std::unique_ptr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
  return std::unique_ptr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::onStart() {
  start_ = target_->position();
}

void MoveBy::progress(float t) {
  target_->setPosition(start_ + delta_ * (t >= 1 ? 1.0f : t));
}

std::unique_ptr<ScaleTo> ScaleTo::create(double duration, float scale) {
  return create(duration, scale, scale);
}

std::unique_ptr<ScaleTo> ScaleTo::create(double duration, float scaleX, float scaleY) {
  return std::unique_ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::onStart() {
  startX_ = target_->scaleX();
  startY_ = target_->scaleY();
}

void ScaleTo::progress(float t) {
  target_->setScaleX(t >= 1 ? endX_ : startX_ + (endX_ - startX_) * t);
  target_->setScaleY(t >= 1 ? endY_ : startY_ + (endY_ - startY_) * t);
}

std::unique_ptr<TintTo> TintTo::create(double duration, Color3B color) {
  return std::unique_ptr<TintTo>(new TintTo(duration, color));
}

void TintTo::onStart() {
  start_ = target_->color();
}

void TintTo::progress(float t) {
  if (t >= 1) {
    target_->setColor(end_);
    return;
  }
  target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                     lerpByte(start_.b, end_.b, t)});
}

std::unique_ptr<FadeTo> FadeTo::create(double duration, uint8_t opacity) {
  return std::unique_ptr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::onStart() {
  start_ = target_->opacity();
}

void FadeTo::progress(float t) {
  target_->setOpacity(t >= 1 ? end_ : lerpByte(start_, end_, t));
}

std::unique_ptr<FadeOut> FadeOut::create(double duration) {
  return std::unique_ptr<FadeOut>(new FadeOut(duration));
}

std::unique_ptr<JumpTo> JumpTo::create(double duration, Vec2 position, float height, int jumps) {
  return std::unique_ptr<JumpTo>(new JumpTo(duration, position, height, jumps));
}

void JumpTo::onStart() {
  start_ = target_->position();
}

void JumpTo::progress(float t) {
  if (t >= 1) {
    target_->setPosition(end_);
    return;
  }
  // Each hop is the parabola 4 f (1 - f) over its own share f of the way: 0 at both ends and
  // `height` in the middle.
  const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
  // With two jumps, t = 0.25 gives hop 0.5 and so the full height, while the straight line below
  // has covered a quarter of the way.
  const float lift = height_ * 4 * hop * (1 - hop);
  target_->setPosition(start_ + (end_ - start_) * t + Vec2{0, lift});
}

std::unique_ptr<EaseIn> EaseIn::create(std::unique_ptr<IntervalAction> inner, float rate) {
  return std::unique_ptr<EaseIn>(new EaseIn(std::move(inner), rate));
}

// The base is initialised before inner_, so the duration is read while the parameter still owns
// the action.
EaseIn::EaseIn(std::unique_ptr<IntervalAction> inner, float rate)
    : IntervalAction(inner ? inner->duration() : 0), inner_(std::move(inner)), rate_(rate) {}

void EaseIn::onStart() {
  // The inner action gets a target and a starting state but is not advanced: this action's own
  // clock drives it through progress().
  if (inner_) inner_->start(target_);
}

void EaseIn::progress(float t) {
  // A rate of 2 turns t = 0.5 into 0.25, a slow start; t = 1 stays 1 at any rate, so the inner
  // action still reaches its exact end.
  if (inner_) inner_->progress(std::pow(t, rate_));
}

// --- Composites ------------------------------------------------------------------------------

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<Action>> actions) {
  std::vector<std::unique_ptr<Action>> kept;
  kept.reserve(actions.size());
  for (auto& action : actions) {
    // Null entries, such as Animate::create() returns for an empty animation, are dropped, so the
    // other methods need no null checks.
    if (action) kept.push_back(std::move(action));
  }
  return std::unique_ptr<Sequence>(new Sequence(std::move(kept)));
}

void Sequence::start(Node* target) {
  Action::start(target);
  index_ = 0;
  if (!actions_.empty()) actions_.front()->start(target);
}

double Sequence::advance(double dt) {
  double left = dt;
  // The next action starts (and reads its starting state) only when the one before ends, and
  // gets the rest of the frame at once, even none: an instant one runs right away.
  while (index_ < actions_.size()) {
    // A step that stops all of the node's actions does not cut this loop short: during a pass the
    // manager only marks the slot dead, and later steps still run in the same call.
    left = actions_[index_]->advance(left);
    if (!actions_[index_]->isDone()) return 0;
    if (++index_ < actions_.size()) actions_[index_]->start(target_);
  }
  return left;
}

double Sequence::duration() const {
  return std::accumulate(actions_.begin(), actions_.end(), 0.0,
                         [](double sum, const auto& action) { return sum + action->duration(); });
}

std::unique_ptr<Repeat> Repeat::create(std::unique_ptr<Action> inner, unsigned times) {
  return std::unique_ptr<Repeat>(new Repeat(std::move(inner), times));
}

void Repeat::start(Node* target) {
  Action::start(target);
  count_ = 0;
  if (!isDone()) inner_->start(target);
}

double Repeat::advance(double dt) {
  double left = dt;
  while (!isDone()) {
    left = inner_->advance(left);
    if (!inner_->isDone()) return 0;
    // Counting comes before the restart, so the last round leaves the inner action in its ended
    // state. With three rounds of 1 s, advance(2.5) ends two rounds and leaves the third half way.
    if (++count_ < times_) inner_->start(target_);
  }
  return left;
}

double Repeat::duration() const {
  return inner_ ? inner_->duration() * times_ : 0;
}

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<Action> inner) {
  return std::unique_ptr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::start(Node* target) {
  Action::start(target);
  if (inner_) inner_->start(target);
}

double RepeatForever::advance(double dt) {
  if (!inner_) return dt;
  double left = dt;
  for (;;) {
    const double after = inner_->advance(left);
    if (!inner_->isDone()) return 0;
    inner_->start(target_);
    // A round that used no time would come out the same every time: leave the next one for
    // the next frame instead of spinning.
    if (after >= left) return 0;
    left = after;
  }
}

// --- One-shot steps --------------------------------------------------------------------------

std::unique_ptr<CallBack> CallBack::create(std::function<void()> function) {
  return std::unique_ptr<CallBack>(new CallBack(std::move(function)));
}

void CallBack::execute() {
  // Calling an empty std::function would throw, so a step without a function does nothing.
  if (function_) function_();
}

std::unique_ptr<RemoveSelf> RemoveSelf::create() {
  return std::unique_ptr<RemoveSelf>(new RemoveSelf());
}

void RemoveSelf::execute() {
  // This can drop the last outside reference to the node; the guard in ActionManager::update()
  // keeps target_ valid until the action returns.
  target_->removeFromParent(true);
}

}  // namespace engine
