// ui: ProgressBar, a widget that shows a share (0-100 %) of its image, filled from the left or
// from the right.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class BarDirection { LeftToRight, RightToLeft };

class ProgressBar : public Widget {
 public:
  // No image, 100 %, left to right; anchor (0.5, 0.5).
  static RefPtr<ProgressBar> create();
  // A missing image gives a bar that draws nothing but keeps its percent, not null.
  static RefPtr<ProgressBar> create(const std::string& imageFile);

  bool init() override;

  // Takes the image's size; false (and nothing drawn) when it cannot be loaded.
  bool loadTexture(const std::string& imageFile);
  const std::string& imageFile() const { return imageFile_; }

  // Clamped to 0-100.
  void setPercent(float percent);
  float percent() const { return percent_; }
  void setDirection(BarDirection direction);
  BarDirection direction() const { return direction_; }

  // Non-owning: the sprite that draws the filled share.
  Sprite* barSprite() const { return bar_.get(); }

  void setContentSize(Size size) override;

 protected:
  ProgressBar() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;

 private:
  void refreshBar();

  RefPtr<Sprite> bar_;
  RefPtr<Texture> texture_;
  std::string imageFile_;
  float percent_ = 100;
  BarDirection direction_ = BarDirection::LeftToRight;
};

}  // namespace engine
