/*
 * Turns a progress bar into an input: a touch that begins on it sets the percentage from its x
 * position until it ends.
 */
#include "engine/ui/Slider.h"

#include "engine/event/EventListener.h"

namespace engine {

RefPtr<Slider> Slider::create() {
  return initOrNull(new Slider);
}

bool Slider::init() {
  if (!ProgressBar::init()) return false;
  setTouchEnabled(true);
  return true;
}

bool Slider::onTouchBegan(const Touch& touch) {
  sliding_ = ProgressBar::onTouchBegan(touch);
  if (sliding_) slideTo(touch.location);
  return sliding_;
}

void Slider::onTouchMoved(const Touch& touch) {
  ProgressBar::onTouchMoved(touch);
  if (sliding_) slideTo(touch.location);
}

void Slider::slideTo(Vec2 worldPoint) {
  const float width = contentSize().width;
  if (width <= 0) return;
  // In a slider 200 wide, x = 50 gives 25, or 75 from right to left.
  float share = convertToNodeSpace(worldPoint).x / width * 100;
  if (direction() == BarDirection::RightToLeft) share = 100 - share;
  const float before = percent();
  setPercent(share);
  // Compared after setPercent has clamped, so dragging on past an end reports nothing.
  if (percent() != before && changeCallback_) changeCallback_(*this);
}

}  // namespace engine
