/*
 * Pairs a texture with a rectangle that is checked to lie inside it, so a frame made here is never
 * empty.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(const RefPtr<Texture>& texture, const Rect& rect) {
  // Touching the edge is allowed: in a texture 64 wide, x = 48 fits with width 16 but not with 17.
  if (!texture || rect.size.width <= 0 || rect.size.height <= 0 || rect.minX() < 0 ||
      rect.minY() < 0 || rect.maxX() > static_cast<float>(texture->width()) ||
      rect.maxY() > static_cast<float>(texture->height())) {
    return nullptr;
  }
  return RefPtr<SpriteFrame>(new SpriteFrame(texture, rect));
}

RefPtr<SpriteFrame> SpriteFrame::create(const RefPtr<Texture>& texture) {
  if (!texture) return nullptr;
  return create(texture, Rect({}, texture->size()));
}

}  // namespace engine
