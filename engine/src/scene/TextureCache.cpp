#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace engine {

TextureCache& TextureCache::shared() {
  // Never destroyed: textures may be released by nodes that outlive static destruction order.
  static auto* cache = new TextureCache;
  return *cache;
}

RefPtr<Texture> TextureCache::add(const std::string& file) {
  if (auto found = textures_.find(file); found != textures_.end()) return found->second;
  const auto bytes = FileReader::shared().readBytes(file);
  if (!bytes) {
    logWarning("texture", "no image file '%s'", file.c_str());
    return nullptr;
  }
  std::optional<Image> image = Image::decode(*bytes);
  if (!image) {
    logWarning("texture", "'%s' is not an image", file.c_str());
    return nullptr;
  }
  RefPtr<Texture> texture = Texture::create(std::move(*image));
  if (texture) textures_[file] = texture;
  return texture;
}

bool TextureCache::add(const std::string& name, Image image) {
  RefPtr<Texture> texture = Texture::create(std::move(image));
  if (!texture) return false;
  textures_[name] = std::move(texture);
  return true;
}

Texture* TextureCache::get(const std::string& file) const {
  const auto found = textures_.find(file);
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::remove(const std::string& file) {
  textures_.erase(file);
}

}  // namespace engine
