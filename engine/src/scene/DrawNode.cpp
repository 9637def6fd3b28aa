/*
 * Collects filled shapes as corner lists and paints them in the order they were added. Rectangles
 * and circles are turned into polygons first, so a single drawing path serves them all, and shapes
 * stay stored from one draw to the next.
 */
#include "engine/scene/DrawNode.h"

#include "engine/scene/Renderer.h"

namespace engine {

RefPtr<DrawNode> DrawNode::create() {
  return initOrNull(new DrawNode);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
  drawSolidPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}},
                   color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, unsigned segments, Color4F color) {
  if (segments < 3) segments = 3;
  std::vector<Vec2> corners;
  corners.reserve(segments);
  for (unsigned i = 0; i < segments; ++i) {
    // Steps evenly round the circle: 4 segments give the angles 0, 90, 180 and 270 degrees. The
    // last corner does not repeat the first.
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    corners.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
  }
  drawSolidPolygon(corners, color);
}

void DrawNode::drawSolidPolygon(const std::vector<Vec2>& corners, Color4F color) {
  if (corners.size() < 3) return;
  shapes_.push_back({corners, color.toBytes()});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world) {
  const uint8_t opacity = displayedOpacity();
  for (const Shape& shape : shapes_) {
    // Works on a copy, so the stored alpha is not scaled again at the next draw. Alpha 200 at
    // opacity 128 gives 200 * 128 / 255 = 100.
    Color4B color = shape.color;
    color.a = static_cast<uint8_t>(color.a * opacity / 255);
    renderer.fillConvexPolygon(shape.corners.data(), shape.corners.size(), world, color);
  }
}

}  // namespace engine
