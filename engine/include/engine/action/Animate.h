// action: Animate, plays an Animation once on a Sprite. A frame that carries user information
// is announced, when shown, as the custom event kAnimationFrameEvent.
#pragma once

#include <memory>

#include "engine/action/Action.h"
#include "engine/action/Animation.h"

namespace engine {

class Sprite;

// The custom event's name; its userData points to an AnimationFrameEvent that lives only while
// the listeners are called.
constexpr const char* kAnimationFrameEvent = "engine.animationFrame";

struct AnimationFrameEvent {
  Sprite* sprite;         // the animated sprite, non-owning
  const FrameInfo* info;  // the shown frame's information, never empty
};

class Animate : public IntervalAction {
 public:
  // Null for a null or frameless animation. Runs on Sprite targets; other nodes stay unchanged.
  static std::unique_ptr<Animate> create(const RefPtr<Animation>& animation);

  void progress(float t) override;
  const Animation& animation() const { return *animation_; }

 protected:
  explicit Animate(RefPtr<Animation> animation);
  void onStart() override;

 private:
  // Shows every frame after the current one up to `index`, so that no announcement is skipped
  // when a long frame time passes several frames at once.
  void showUpTo(size_t index);

  RefPtr<Animation> animation_;
  // When each frame starts, in seconds.
  std::vector<double> starts_;
  Sprite* sprite_ = nullptr;
  // The frame on screen; frames().size() before the first is shown.
  size_t shown_ = 0;
};

}  // namespace engine
