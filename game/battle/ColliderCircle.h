// battle: ColliderCircle, a round collision shape.
#pragma once

#include "battle/ColliderShape.h"

class ColliderCircle final : public ColliderShape {
 public:
  // Centre `pos` in the owning thing's local coordinates; null for a negative radius or a
  // non-finite field.
  static engine::RefPtr<ColliderCircle> Create(engine::Vec2 pos, float radius);

  engine::Vec2 GetPos() const { return m_pos; }
  float GetRadius() const { return m_radius; }

 private:
  ~ColliderCircle() override = default;
  ColliderCircle(engine::Vec2 pos, float radius)
      : ColliderShape(s_nTypeCircle), m_pos(pos), m_radius(radius) {}

  engine::Vec2 m_pos;
  float m_radius;
};
