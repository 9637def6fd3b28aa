#include "backend/SdlRenderer.h"

#include <vector>

#include "engine/core/Core.h"

namespace engine {

void SdlRenderer::beginFrame() {
  releaseUnused();
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Exact fit: each axis is stretched on its own.
  const Size design = Core::instance().designSize();
  scaleX_ = static_cast<float>(width) / design.width;
  scaleY_ = static_cast<float>(height) / design.height;
  height_ = static_cast<float>(height);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  SDL_RenderFlush(renderer_);
}

SDL_FPoint SdlRenderer::toPixels(const AffineTransform& world, Vec2 local) const {
  const Vec2 design = world.apply(local);
  return {design.x * scaleX_, height_ - design.y * scaleY_};
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, const Rect& quad,
                              const AffineTransform& world, Color4B tint) {
  SDL_Texture* device = upload(texture);
  if (!device || tint.a == 0) return;
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  const float u0 = source.minX() / w, u1 = source.maxX() / w;
  // The source's top (its smaller y) goes to the quad's top (its larger y).
  const float v0 = source.minY() / h, v1 = source.maxY() / h;
  const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
  const SDL_Vertex corners[] = {
      {toPixels(world, {quad.minX(), quad.maxY()}), color, {u0, v0}},
      {toPixels(world, {quad.maxX(), quad.maxY()}), color, {u1, v0}},
      {toPixels(world, {quad.maxX(), quad.minY()}), color, {u1, v1}},
      {toPixels(world, {quad.minX(), quad.minY()}), color, {u0, v1}},
  };
  const int indices[] = {0, 1, 2, 0, 2, 3};
  if (SDL_RenderGeometry(renderer_, device, corners, 4, indices, 6) != 0) {
    logSdlError("SDL_RenderGeometry");
  }
}

void SdlRenderer::drawTriangles(const Vec2* corners, size_t count, const AffineTransform& world,
                                Color4B color) {
  if (count < 3 || color.a == 0) return;
  const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
  std::vector<SDL_Vertex> vertices;
  const size_t used = count - count % 3;
  vertices.reserve(used);
  for (size_t i = 0; i < used; ++i)
    vertices.push_back({toPixels(world, corners[i]), sdlColor, {0, 0}});
  if (SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                         nullptr, 0) != 0) {
    logSdlError("SDL_RenderGeometry");
  }
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
  if (const auto found = uploads_.find(&texture); found != uploads_.end()) {
    return found->second.device.get();
  }
  SdlTexture device(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.width(), texture.height()));
  if (!device) {
    logSdlError("SDL_CreateTexture");
    return nullptr;
  }
  SDL_UpdateTexture(device.get(), nullptr, texture.image().pixels().data(), texture.width() * 4);
  SDL_SetTextureBlendMode(device.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(device.get(), SDL_ScaleModeLinear);
  SDL_Texture* raw = device.get();
  // The renderer holds a reference so that a freed address is never mistaken for a live one.
  uploads_[&texture] = {RefPtr<Texture>(const_cast<Texture*>(&texture)), std::move(device)};
  return raw;
}

void SdlRenderer::releaseUnused() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    it = it->second.texture->referenceCount() == 1 ? uploads_.erase(it) : std::next(it);
  }
}

}  // namespace engine
