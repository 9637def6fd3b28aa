#include "engine/action/Action.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up to a hair off their nominal sum; without this a 0.5 s action at
// dt = 1/60 could end on frame 31 instead of 30.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
  onStart();
}

double IntervalAction::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  done_ = elapsed_ >= duration_ - kTimeEpsilon;
  // The last step lands on 1 exactly, even when the tolerance ended the action a hair early.
  progress(done_ ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_)));
  return done_ ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

void InstantAction::start(Node* target) {
  Action::start(target);
  done_ = false;
}

double InstantAction::advance(double dt) {
  if (!done_) {
    done_ = true;
    execute();
  }
  return dt;
}

}  // namespace engine
