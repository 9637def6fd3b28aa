// scene: LayerColor, a layer filled with one colour: the node's colour at the node's opacity.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // Covers the visible area.
  static RefPtr<LayerColor> create(Color4B color);
  static RefPtr<LayerColor> create(Color4B color, Size size);

  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  LayerColor() = default;
};

}  // namespace engine
