#include "battle/ColliderBox.h"

#include <cmath>

engine::RefPtr<ColliderBox> ColliderBox::Create(const engine::Rect& rect) {
  const bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                      std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
  // A negative extent would turn Box2D's polygon inside out.
  if (!finite || rect.size.width < 0.0f || rect.size.height < 0.0f) return nullptr;
  return engine::RefPtr<ColliderBox>(new ColliderBox(rect));
}
