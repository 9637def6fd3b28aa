/*
 * Draws a sprite frame, which is a rectangle of a texture. Image files, textures and frame names
 * are all turned into a frame and end in setSpriteFrame(), which also sets the content size to
 * match. The create functions return null when the image or the frame cannot be found.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
  return initOrNull(new Sprite);
}

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
  RefPtr<Texture> texture = TextureCache::shared().add(imageFile);
  if (!texture) return nullptr;
  RefPtr<Sprite> sprite = create();
  if (sprite) sprite->setTexture(texture);
  return sprite;
}

// An unknown name gives a null frame, which createWithSpriteFrame() turns into a null sprite.
RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
  return createWithSpriteFrame(
      RefPtr<SpriteFrame>(SpriteFrameCache::shared().spriteFrame(frameName)));
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
  if (!frame) return nullptr;
  RefPtr<Sprite> sprite = create();
  if (sprite) sprite->setSpriteFrame(frame);
  return sprite;
}

bool Sprite::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

// Uses the whole texture as the frame. A null texture gives a null frame, which clears the sprite
// and sets its size to zero.
void Sprite::setTexture(const RefPtr<Texture>& texture) {
  setSpriteFrame(SpriteFrame::create(texture));
}

void Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame) {
  frame_ = frame;
  setContentSize(frame_ ? frame_->size() : Size{});
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrame(frameName);
  // An unknown name leaves the current frame in place.
  if (!frame) return false;
  setSpriteFrame(RefPtr<SpriteFrame>(frame));
  return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
  if (!frame_) return;
  const Color3B color = displayedColor();
  // The frame's rectangle is stretched over the content size, so changing that size after setting
  // the frame scales the picture.
  renderer.drawTexture(*frame_->texture(), frame_->rect(), Rect({}, contentSize()), world,
                       {color.r, color.g, color.b, displayedOpacity()});
}

}  // namespace engine
