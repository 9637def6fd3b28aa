// scene: Texture, an image that renderers can draw. Shared by reference count between sprites,
// frames and the texture cache; each renderer uploads it on first use.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Image.h"

namespace engine {

class Texture : public Ref {
 public:
  // Null for an empty image.
  static RefPtr<Texture> create(Image image);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  Size size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  const Image& image() const { return image_; }

  // Renderers that keep a copy on their device hold a reference and count it here, so that
  // the texture cache can tell a texture that only renderers still hold.
  void addDeviceCopy() const { ++deviceCopies_; }
  void removeDeviceCopy() const { --deviceCopies_; }
  int deviceCopies() const { return deviceCopies_; }

 private:
  explicit Texture(Image image) : image_(std::move(image)) {}
  Image image_;
  mutable int deviceCopies_ = 0;
};

}  // namespace engine
