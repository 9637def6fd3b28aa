/*
 * Breaks rectangles and convex polygons into triangles, three corners each, and hands them to
 * drawTriangles() with the transform and colour unchanged.
 */
#include "engine/scene/Renderer.h"

#include <vector>

namespace engine {

void Renderer::fillRect(const Rect& rect, const AffineTransform& world, Color4B color) {
  // Two triangles that share the diagonal from the minimum to the maximum corner.
  const Vec2 corners[] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()},
                          {rect.maxX(), rect.maxY()}, {rect.minX(), rect.minY()},
                          {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
  drawTriangles(corners, 6, world, color);
}

void Renderer::fillConvexPolygon(const Vec2* corners, size_t count, const AffineTransform& world,
                                 Color4B color) {
  // Also keeps the unsigned count - 2 below from wrapping round.
  if (count < 3) return;
  std::vector<Vec2> triangles;
  triangles.reserve((count - 2) * 3);
  // A fan from the first corner, which covers the shape correctly only if it is convex. Five
  // corners give 3 triangles, or 9 points.
  for (size_t i = 1; i + 1 < count; ++i) {
    triangles.push_back(corners[0]);
    triangles.push_back(corners[i]);
    triangles.push_back(corners[i + 1]);
  }
  drawTriangles(triangles.data(), triangles.size(), world, color);
}

}  // namespace engine
