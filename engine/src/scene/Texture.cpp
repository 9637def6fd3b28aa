/*
 * A texture's size is fixed at creation, while its pixels may come later. One made by
 * createPending() starts with its size and file name, and image() decodes the file when the pixels
 * are first asked for. setPixels() lets a loader supply them earlier, and releasePixels() returns
 * a file's texture to the pending state.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace engine {

RefPtr<Texture> Texture::create(Image image, std::string file) {
  if (image.empty()) return nullptr;
  RefPtr<Texture> texture(new Texture(std::move(file), image.width(), image.height()));
  texture->image_ = std::move(image);
  return texture;
}

RefPtr<Texture> Texture::createPending(std::string file, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return RefPtr<Texture>(new Texture(std::move(file), width, height));
}

const Image& Texture::image() const {
  // A failed read is remembered, so later calls return the empty image without reading or warning
  // again.
  if (!image_.empty() || unreadable_ || file_.empty()) return image_;
  // Nothing loaded it ahead: the frame that needs it pays for the decoding.
  logDebug("texture", "'%s' decoded on first use", file_.c_str());
  std::optional<Image> decoded;
  if (const auto bytes = FileReader::shared().readBytes(file_)) decoded = Image::decode(*bytes);
  if (!decoded || !setPixels(std::move(*decoded))) {
    unreadable_ = true;
    logWarning("texture", "'%s' can no longer be read as a %dx%d image; it is not drawn",
               file_.c_str(), width_, height_);
  }
  return image_;
}

bool Texture::setPixels(Image image) const {
  // Layout and drawing may already rely on the announced size, so another one is refused.
  if (image.width() != width_ || image.height() != height_) return false;
  image_ = std::move(image);
  return true;
}

void Texture::releasePixels() const {
  // Without a file the pixels could not be decoded again, so they stay.
  if (!file_.empty()) image_ = Image(0, 0);
}

}  // namespace engine
