// scene: the drawing interface that the node walk draws into, with its clip stack. Backends
// implement it; the null renderer draws nothing, for simulations and tests of the walk itself.
#pragma once

#include <cstddef>

#include "engine/base/Math.h"

namespace engine {

class Texture;

// How drawn pixels meet those below: alpha blending, or adding the colour (times its alpha) to
// what is there, for light such as sparks and glows.
enum class BlendMode { Alpha, Additive };

// One corner of a batched quad: its place, its colour (which multiplies the texels), and the
// point of the texture it shows (0..1 across the whole image from its top-left corner).
struct QuadCorner {
  Vec2 position;
  Color4B color;
  Vec2 texCoord;
};

// Everything is given in a node's own space (design units, y up) with the node's world transform;
// the renderer maps the world onto its pixels.
class Renderer {
 public:
  Renderer() = default;
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brackets the drawing of one frame.
  virtual void beginFrame() {}
  virtual void endFrame() {}

  // Draws the `source` part of the texture (texels, origin at the image's top-left corner, y
  // down) over the rectangle `quad`; the image's top edge lands on the quad's top edge. `tint`
  // multiplies the texels (white and opaque draws them as they are).
  virtual void drawTexture(const Texture& /*texture*/, const Rect& /*source*/, const Rect& /*quad*/,
                           const AffineTransform& /*world*/, Color4B /*tint*/) {}
  // Fills `count / 3` triangles given corner by corner in one colour.
  virtual void drawTriangles(const Vec2* /*corners*/, size_t /*count*/,
                             const AffineTransform& /*world*/, Color4B /*color*/) {}
  // Draws `quadCount` quads in one go, four corners each given in turn around the quad: the
  // texture mapped by the corners' texture points, or without one the corners' colour.
  virtual void drawQuads(const Texture* /*texture*/, const QuadCorner* /*corners*/,
                         size_t /*quadCount*/, const AffineTransform& /*world*/,
                         BlendMode /*blend*/) {}

  // Until the matching popClip(), drawing shows only inside the output's axis-aligned bounds of
  // `rect` under `world`, intersected with the clips pushed before it. A frame begins unclipped;
  // pushes and pops pair up within it.
  virtual void pushClip(const Rect& /*rect*/, const AffineTransform& /*world*/) {}
  virtual void popClip() {}

  // Two triangles over the rectangle; a backend may reach the same pixels a quicker way.
  virtual void fillRect(const Rect& rect, const AffineTransform& world, Color4B color);
  // A fan from the first corner: right for convex polygons given in order.
  void fillConvexPolygon(const Vec2* corners, size_t count, const AffineTransform& world,
                         Color4B color);
};

class NullRenderer : public Renderer {};

}  // namespace engine
