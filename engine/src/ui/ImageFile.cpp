/*
 * Loads widget pictures through the shared texture cache and makes the sprite that shows them; an
 * empty name skips the cache and the warning.
 */
#include "ui/ImageFile.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace engine::ui {

RefPtr<Texture> loadImage(const std::string& file) {
  if (file.empty()) return nullptr;
  RefPtr<Texture> texture = TextureCache::shared().add(file);
  if (!texture)
    logWarning("ui", "image '%s' cannot be loaded; the widget shows nothing", file.c_str());
  return texture;
}

RefPtr<Sprite> addImageSprite(Node& widget) {
  RefPtr<Sprite> image = Sprite::create();
  if (!image) return nullptr;
  image->setAnchorPoint({0, 0});
  // The negative order keeps the picture below children such as a button's title, added at 1.
  widget.addChild(image, -1);
  return image;
}

}  // namespace engine::ui
