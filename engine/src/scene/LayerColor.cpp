/*
 * Fills its own area with one colour. create() splits the given colour into the node's colour and
 * its opacity, so {255, 0, 0, 128} becomes red at opacity 128, and draw() joins the displayed
 * values again, with whatever the parents cascade.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Core.h"
#include "engine/scene/Renderer.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
  return create(color, Core::instance().visibleSize());
}

RefPtr<LayerColor> LayerColor::create(Color4B color, Size size) {
  RefPtr<LayerColor> layer = initOrNull(new LayerColor);
  if (!layer) return nullptr;
  layer->setColor({color.r, color.g, color.b});
  layer->setOpacity(color.a);
  layer->setContentSize(size);
  return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
  const Color3B color = displayedColor();
  renderer.fillRect(Rect({}, contentSize()), world,
                    {color.r, color.g, color.b, displayedOpacity()});
}

}  // namespace engine
