#include "ui/ImageFile.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace engine::ui {

RefPtr<Texture> loadImage(const std::string& file) {
  if (file.empty()) return nullptr;
  RefPtr<Texture> texture = TextureCache::shared().add(file);
  if (!texture)
    logDebug("ui", "image '%s' cannot be loaded; the widget shows nothing", file.c_str());
  return texture;
}

}  // namespace engine::ui
