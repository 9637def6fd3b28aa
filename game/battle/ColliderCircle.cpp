#include "battle/ColliderCircle.h"

#include <cmath>

engine::RefPtr<ColliderCircle> ColliderCircle::Create(engine::Vec2 pos, float radius) {
  const bool finite = std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(radius);
  // Two negative radii would add up to a positive reach.
  if (!finite || radius < 0.0f) return nullptr;
  return engine::RefPtr<ColliderCircle>(new ColliderCircle(pos, radius));
}
