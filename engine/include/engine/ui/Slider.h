// ui: Slider, a progress bar the finger sets: a touch on it, and the moves of that touch, put
// the share at the finger's place along the bar and report each change.
#pragma once

#include <functional>

#include "engine/ui/ProgressBar.h"

namespace engine {

class Slider : public ProgressBar {
 public:
  // Called after the finger changed the percent; not for setPercent() calls.
  using ChangeCallback = std::function<void(Slider&)>;

  // No image, 100 %, left to right, touch on; anchor (0.5, 0.5).
  static RefPtr<Slider> create();

  bool init() override;

  // Not copied by clone().
  void setChangeCallback(ChangeCallback callback) { changeCallback_ = std::move(callback); }

 protected:
  Slider() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;

 private:
  // The finger's place along the bar, beyond either end counting as that end.
  void slideTo(Vec2 worldPoint);

  bool sliding_ = false;
  ChangeCallback changeCallback_;
};

}  // namespace engine
