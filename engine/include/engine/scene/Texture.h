// scene: Texture, an image that renderers can draw. Shared by reference count between sprites,
// frames and the texture cache; each renderer uploads it on first use. A texture made from an
// image file may be without its pixels for a while: its size is known from the file's header,
// and the pixels are decoded when something first needs them.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Image.h"

namespace engine {

// Main thread only.
class Texture : public Ref {
 public:
  // Null for an empty image. `file`, when given, is where the pixels can be read again, so
  // that they may be dropped once a renderer holds its own copy.
  static RefPtr<Texture> create(Image image, std::string file = {});
  // A texture of an image file of that size whose pixels are not decoded yet; null when a side
  // is not positive.
  static RefPtr<Texture> createPending(std::string file, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // The pixels, decoded from the file here when they are not in memory. Empty (with one
  // warning naming the file) when the file can no longer be read as an image of this size.
  const Image& image() const;
  bool hasPixels() const { return !image_.empty(); }
  // The file the pixels come from; "" for an image made in memory.
  const std::string& file() const { return file_; }
  // Takes pixels decoded elsewhere (on a worker); false, keeping none, when they are not of
  // the texture's size.
  bool setPixels(Image image) const;
  // Drops the pixels of a texture that can read them again from its file; nothing otherwise.
  void releasePixels() const;

  // Renderers that keep a copy on their device hold a reference and count it here, so that
  // the texture cache can tell a texture that only renderers still hold.
  void addDeviceCopy() const { ++deviceCopies_; }
  void removeDeviceCopy() const { --deviceCopies_; }
  int deviceCopies() const { return deviceCopies_; }

 private:
  Texture(std::string file, int width, int height)
      : file_(std::move(file)), width_(width), height_(height) {}

  std::string file_;
  int width_ = 0;
  int height_ = 0;
  // The pixels come and go behind a const texture, as a cache's contents do.
  mutable Image image_{0, 0};
  mutable bool unreadable_ = false;  // warned once; not tried again
  mutable int deviceCopies_ = 0;
};

}  // namespace engine
