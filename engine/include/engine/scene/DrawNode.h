// scene: DrawNode, a node that keeps a list of filled shapes in its own coordinates and draws
// them in the order they were added, faded by the node's displayed opacity.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
 public:
  static RefPtr<DrawNode> create();

  // The rectangle between two opposite corners.
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  // A regular polygon of `segments` sides (at least 3) inscribed in the circle.
  void drawSolidCircle(Vec2 center, float radius, unsigned segments, Color4F color);
  // A convex polygon, corners in order; fewer than 3 corners draw nothing.
  void drawSolidPolygon(const std::vector<Vec2>& corners, Color4F color);
  void clear() { shapes_.clear(); }
  size_t shapeCount() const { return shapes_.size(); }

  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  DrawNode() = default;

 private:
  struct Shape {
    std::vector<Vec2> corners;
    Color4B color;
  };
  std::vector<Shape> shapes_;
};

}  // namespace engine
