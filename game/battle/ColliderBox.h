// battle: ColliderBox, a rectangular collision shape.
#pragma once

#include "battle/ColliderShape.h"

class ColliderBox final : public ColliderShape {
 public:
  // `rect` in the owning thing's local coordinates, origin at its lower-left corner; null for a
  // negative or non-finite field.
  static engine::RefPtr<ColliderBox> Create(const engine::Rect& rect);

  const engine::Rect& GetRect() const { return m_rect; }

 private:
  ~ColliderBox() override = default;
  explicit ColliderBox(const engine::Rect& rect) : ColliderShape(s_nTypeBox), m_rect(rect) {}

  engine::Rect m_rect;
};
