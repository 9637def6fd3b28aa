// scene: SpriteFrame, a rectangle of a texture that a sprite shows.
#pragma once

#include "engine/scene/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  // `rect` is in texels from the image's top-left corner; null when the texture is null or the
  // rectangle is empty or reaches outside it.
  static RefPtr<SpriteFrame> create(const RefPtr<Texture>& texture, const Rect& rect);
  // The whole texture; null for a null texture.
  static RefPtr<SpriteFrame> create(const RefPtr<Texture>& texture);

  Texture* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  Size size() const { return rect_.size; }

 private:
  SpriteFrame(RefPtr<Texture> texture, const Rect& rect)
      : texture_(std::move(texture)), rect_(rect) {}
  RefPtr<Texture> texture_;
  Rect rect_;
};

}  // namespace engine
