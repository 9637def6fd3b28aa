// backend: the Renderer over an SDL renderer: quads and triangles through SDL_RenderGeometry,
// with the design area (y up) stretched over the output (y down); clips as SDL clip rectangles.
#pragma once

#include <unordered_map>
#include <vector>

#include "backend/SdlHandles.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Not owned; must outlive this object. `softwareTarget` is the surface of a software
  // renderer, when that is what `renderer` is.
  explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr)
      : renderer_(renderer), softwareTarget_(softwareTarget) {}
  ~SdlRenderer() override;

  void beginFrame() override;
  void endFrame() override;
  void drawTexture(const Texture& texture, const Rect& source, const Rect& quad,
                   const AffineTransform& world, Color4B tint) override;
  void drawTriangles(const Vec2* corners, size_t count, const AffineTransform& world,
                     Color4B color) override;
  void drawQuads(const Texture* texture, const QuadCorner* corners, size_t quadCount,
                 const AffineTransform& world, BlendMode blend) override;
  void fillRect(const Rect& rect, const AffineTransform& world, Color4B color) override;
  void pushClip(const Rect& rect, const AffineTransform& world) override;
  void popClip() override;

 private:
  struct Upload {
    // Keeps the texture (and so its address) alive while its copy is on the device.
    RefPtr<Texture> texture;
    SdlTexture device;
  };

  SDL_Texture* upload(const Texture& texture);
  void releaseUnused();
  SDL_FPoint toPixels(const AffineTransform& world, Vec2 local) const;
  // The innermost clip, or none.
  void applyClip();

  // A software renderer's upright fill: the blit its triangle fill ends in, from a kept
  // surface instead of one made per triangle. False when that cannot be set up here.
  bool blitFill(const SDL_Rect& pixels, Color4B color);

  SDL_Renderer* renderer_;
  SDL_Surface* softwareTarget_;
  SdlTexture fill_;  // uniform colour fillColor_ over fillWidth_ x fillHeight_
  Color4B fillColor_;
  int fillWidth_ = 0;
  int fillHeight_ = 0;
  std::unordered_map<const Texture*, Upload> uploads_;
  // Output pixels, each already within the one below it.
  std::vector<SDL_Rect> clips_;
  // Kept between frames so that batches and triangles allocate only while they grow.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float height_ = 0;
};

}  // namespace engine
