/*
 * Plays an animation on a sprite by turning the interpolation's t into a frame index. The
 * constructor lays out when each frame starts; progress() finds the latest frame begun and has
 * showUpTo() step to it, sending an event for each frame that carries info. If the target is not a
 * Sprite, sprite_ is null and nothing is shown.
 */
#include "engine/action/Animate.h"

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace engine {

std::unique_ptr<Animate> Animate::create(const RefPtr<Animation>& animation) {
  // The frames[0] and size() - 1 used later rely on there being at least one frame.
  if (!animation || animation->frames().empty()) return nullptr;
  return std::unique_ptr<Animate>(new Animate(animation));
}

Animate::Animate(RefPtr<Animation> animation)
    : IntervalAction(animation->duration()), animation_(std::move(animation)) {
  double start = 0;
  for (const AnimationFrame& frame : animation_->frames()) {
    starts_.push_back(start);
    start += frame.delay;
  }
}

void Animate::onStart() {
  sprite_ = dynamic_cast<Sprite*>(target());
  shown_ = animation_->frames().size();
  showUpTo(0);
}

void Animate::progress(float t) {
  const auto& frames = animation_->frames();
  if (t >= 1) {
    showUpTo(frames.size() - 1);
    if (animation_->restoresFirstFrame() && sprite_) sprite_->setSpriteFrame(frames[0].spriteFrame);
    return;
  }
  const double now = t * duration();
  size_t index = 0;
  while (index + 1 < frames.size() && starts_[index + 1] <= now) ++index;
  showUpTo(index);
}

void Animate::showUpTo(size_t index) {
  if (!sprite_) return;
  // A listener may drop the sprite from the tree; it stays alive until the frames are shown.
  const RefPtr<Sprite> keep(sprite_);
  const auto& frames = animation_->frames();
  // A shown_ equal to the frame count means none is shown yet. Stepping through the frames that a
  // long update skipped keeps their events from being lost.
  size_t next = shown_ == frames.size() ? 0 : shown_ + 1;
  for (; next <= index; ++next) {
    shown_ = next;
    sprite_->setSpriteFrame(frames[next].spriteFrame);
    if (frames[next].info.empty()) continue;
    AnimationFrameEvent event{sprite_, &frames[next].info};
    Core::instance().events().dispatchCustomEvent(kAnimationFrameEvent, &event);
  }
}

}  // namespace engine
