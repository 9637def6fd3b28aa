/*
 * Shows a percentage by cutting an image, not by squeezing it. The texture, percentage, direction
 * and box size are shared state, and a change to one of them ends in refreshBar, which rebuilds
 * the sprite's frame, size and position together. The sprite is made in init.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "ui/ImageFile.h"

namespace engine {

RefPtr<ProgressBar> ProgressBar::create() {
  return initOrNull(new ProgressBar);
}

RefPtr<ProgressBar> ProgressBar::create(const std::string& imageFile) {
  RefPtr<ProgressBar> bar = create();
  // A failed load still yields a bar, just without an image.
  if (bar) (void)bar->loadTexture(imageFile);
  return bar;
}

bool ProgressBar::init() {
  if (!Widget::init()) return false;
  bar_ = ui::addImageSprite(*this);
  if (!bar_) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool ProgressBar::loadTexture(const std::string& imageFile) {
  imageFile_ = imageFile;
  texture_ = ui::loadImage(imageFile);
  // The box takes the image's size only on success; a failed load keeps the old box, and
  // refreshBar then clears the old image.
  if (texture_) setContentSize(texture_->size());
  refreshBar();
  return texture_ || imageFile.empty();
}

void ProgressBar::setPercent(float percent) {
  percent_ = std::clamp(percent, 0.0f, 100.0f);
  refreshBar();
}

void ProgressBar::setDirection(BarDirection direction) {
  direction_ = direction;
  refreshBar();
}

void ProgressBar::setContentSize(Size size) {
  Widget::setContentSize(size);
  refreshBar();
}

// The sprite shows the filled share of the image's columns over the same share of the box.
void ProgressBar::refreshBar() {
  if (!bar_) return;
  const float share = percent_ / 100;
  RefPtr<SpriteFrame> frame;
  if (texture_ && share > 0) {
    const Size image = texture_->size();
    // At 25 percent an image 200 wide gives 50 texels, cut from 150 when filling from the right;
    // in a box 100 wide the sprite is 25 wide at x = 75.
    const float texels = image.width * share;
    // Measured back from the right edge so the cut never reaches past the image.
    const float from = direction_ == BarDirection::LeftToRight ? 0 : image.width - texels;
    const float width = direction_ == BarDirection::LeftToRight ? texels : image.width - from;
    frame = SpriteFrame::create(texture_, Rect(from, 0, width, image.height));
  }
  bar_->setSpriteFrame(frame);
  const Size box = contentSize();
  bar_->setContentSize({box.width * share, box.height});
  bar_->setPosition(direction_ == BarDirection::LeftToRight ? 0 : box.width * (1 - share), 0);
}

void ProgressBar::copyFrom(const Widget& other) {
  const auto& source = static_cast<const ProgressBar&>(other);
  // The fields are assigned directly, since loadTexture would read the image again and reset the
  // box to its size.
  texture_ = source.texture_;
  imageFile_ = source.imageFile_;
  percent_ = source.percent_;
  direction_ = source.direction_;
  Widget::copyFrom(other);
  refreshBar();
}

}  // namespace engine
