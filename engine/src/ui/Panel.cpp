/*
 * Fills the widget's box with one flat colour, or draws nothing when no background is set.
 */
#include "engine/ui/Panel.h"

#include "engine/scene/Renderer.h"

namespace engine {

RefPtr<Panel> Panel::create() {
  return initOrNull(new Panel);
}

void Panel::draw(Renderer& renderer, const AffineTransform& world) {
  if (!background_) return;
  Color4B color = *background_;
  // The inherited opacity scales the alpha: 128 at opacity 127 becomes 63.
  color.a = static_cast<uint8_t>(color.a * displayedOpacity() / 255);
  renderer.fillRect(Rect({}, contentSize()), world, color);
}

void Panel::copyFrom(const Widget& other) {
  Widget::copyFrom(other);
  background_ = static_cast<const Panel&>(other).background_;
}

}  // namespace engine
