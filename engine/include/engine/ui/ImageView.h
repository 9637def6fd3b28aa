// ui: ImageView, a widget that shows one image stretched over its box.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
 public:
  // Empty; anchor (0.5, 0.5).
  static RefPtr<ImageView> create();
  // A missing image gives an empty image view, not null.
  static RefPtr<ImageView> create(const std::string& imageFile);

  bool init() override;

  // Shows the file's image and takes its size; false (and the view empty, its size kept) when
  // the image cannot be loaded. An empty name empties the view.
  bool loadTexture(const std::string& imageFile);
  // The name last asked for, loaded or not.
  const std::string& imageFile() const { return imageFile_; }
  // Non-owning; null while empty.
  Texture* texture() const;

  void setContentSize(Size size) override;

 protected:
  ImageView() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;

 private:
  RefPtr<Sprite> image_;
  std::string imageFile_;
};

}  // namespace engine
