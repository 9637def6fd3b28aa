/*
 * Wraps a decoded image as a texture and refuses an empty one.
 */
#include "engine/scene/Texture.h"

namespace engine {

RefPtr<Texture> Texture::create(Image image) {
  if (image.empty()) return nullptr;
  return RefPtr<Texture>(new Texture(std::move(image)));
}

}  // namespace engine
