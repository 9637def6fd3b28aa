/*
 * Moves a play position through an animation and gathers the events on the way. advance() splits
 * the given frames at each end of the animation; collectUpTo() resumes at nextEvent_, which relies
 * on the events being sorted by frame and goes back to 0 together with the time.
 */
#include "armature/AnimationClock.h"

#include <algorithm>
#include <cmath>

namespace engine::armature {

AnimationClock::AnimationClock(const AnimationData& animation, int times)
    : animation_(&animation), times_(times) {}

AnimationClock::Passed AnimationClock::advance(double frames) {
  Passed passed;
  if (!animation_ || finished_ || !(frames >= 0)) return passed;
  const double end = animation_->duration;
  for (int wraps = 1;; ++wraps) {
    if (time_ + frames < end) {
      time_ += frames;
      collectUpTo(time_, passed);
      return passed;
    }
    frames -= end - time_;
    time_ = end;
    collectUpTo(end, passed);
    ++done_;
    if (times_ > 0 && done_ >= times_) {
      finished_ = true;
      passed.completed = true;
      return passed;
    }
    time_ = 0;
    nextEvent_ = 0;
    if (wraps == kMaxWrapsPerAdvance) {
      // Keep the last repetition of a counted play, so that its completion is still reported.
      const double whole = std::floor(frames / end);
      const double skippable = times_ > 0 ? static_cast<double>(times_ - 1 - done_) : whole;
      // The time is 0 here. With 10 frames per repetition, 1234 left and no limit, 123 repetitions
      // are skipped and 4 frames remain; with 100 plays of which 64 are done, only 35 are skipped,
      // so the loop still runs the last one.
      const double skipped = std::min(whole, skippable);
      if (times_ > 0) done_ += static_cast<int64_t>(skipped);
      frames -= skipped * end;
    }
  }
}

void AnimationClock::collectUpTo(double frame, Passed& passed) {
  const std::vector<FrameEvent>& events = animation_->events;
  for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
    passed.events.push_back(&events[nextEvent_]);
  }
}

}  // namespace engine::armature
