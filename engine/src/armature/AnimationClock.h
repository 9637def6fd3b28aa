// armature: the time of one playing animation: where it stands, the repetitions done, the frame
// events it passes and its completion.
#pragma once

#include <cstdint>
#include <vector>

#include "armature/ArmatureData.h"

namespace engine::armature {

class AnimationClock {
 public:
  // What one advance went past, in time order; the completion, if any, comes after every event.
  struct Passed {
    std::vector<const FrameEvent*> events;  // into the animation's data
    bool completed = false;
  };

  AnimationClock() = default;
  // Stands at frame 0 of `animation`, which must outlive the clock; `times` 0 repeats forever.
  AnimationClock(const AnimationData& animation, int times);

  // Moves on by `frames` animation frames. An event fires when the time reaches its frame, once
  // per repetition; events on the last frame fire before those on frame 0 of the next one.
  Passed advance(double frames);

  // Non-owning; null for a clock that never started.
  const AnimationData* animation() const { return animation_; }
  // The frame within the current repetition.
  double frame() const { return time_; }
  bool isFinished() const { return finished_; }

 private:
  // A stalled frame loop can hand over a huge dt; past this many wraps in one advance the
  // remaining whole repetitions are skipped without their events.
  static constexpr int kMaxWrapsPerAdvance = 64;

  void collectUpTo(double frame, Passed& passed);

  const AnimationData* animation_ = nullptr;
  int64_t times_ = 0;
  int64_t done_ = 0;
  double time_ = 0;
  size_t nextEvent_ = 0;
  bool finished_ = false;
};

}  // namespace engine::armature
