// scene: Sprite, a node that shows a sprite frame (a texture or a part of one) over its content
// size, tinted by its displayed colour and opacity.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
 public:
  // An empty sprite: draws nothing until it gets a texture or frame.
  static RefPtr<Sprite> create();
  // The whole image of a file, through the TextureCache; null when the image cannot be loaded.
  static RefPtr<Sprite> create(const std::string& imageFile);
  // A frame from the SpriteFrameCache; null when no frame has that name.
  static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
  static RefPtr<Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame);

  bool init() override;

  // Shows the whole texture (null empties the sprite); the content size becomes its size.
  void setTexture(const RefPtr<Texture>& texture);
  // Shows the frame (null empties the sprite); the content size becomes the frame's size.
  void setSpriteFrame(const RefPtr<SpriteFrame>& frame);
  // False (and the sprite unchanged) when no cached frame has that name.
  bool setSpriteFrame(const std::string& frameName);

  // Non-owning; null while empty.
  SpriteFrame* spriteFrame() const { return frame_.get(); }
  Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }

  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  Sprite() = default;

 private:
  RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
