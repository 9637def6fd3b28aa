#include "backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Core.h"

namespace engine {

SdlRenderer::~SdlRenderer() {
  for (const auto& [texture, upload] : uploads_) upload.texture->removeDeviceCopy();
}

void SdlRenderer::beginFrame() {
  releaseUnused();
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Exact fit: each axis is stretched on its own.
  const Size design = Core::instance().designSize();
  scaleX_ = static_cast<float>(width) / design.width;
  scaleY_ = static_cast<float>(height) / design.height;
  height_ = static_cast<float>(height);
  // Every frame begins unclipped, whatever pushes the last one left unpaired.
  clips_.clear();
  applyClip();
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
  const auto w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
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
  const size_t used = count - count % 3;
  vertices_.clear();
  for (size_t i = 0; i < used; ++i)
    vertices_.push_back({toPixels(world, corners[i]), sdlColor, {0, 0}});
  if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                         nullptr, 0) != 0) {
    logSdlError("SDL_RenderGeometry");
  }
}

void SdlRenderer::drawQuads(const Texture* texture, const QuadCorner* corners, size_t quadCount,
                            const AffineTransform& world, BlendMode blend) {
  if (quadCount == 0) return;
  SDL_Texture* device = texture ? upload(*texture) : nullptr;
  if (texture && !device) return;
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < quadCount * 4; ++i) {
    const QuadCorner& corner = corners[i];
    vertices_.push_back({toPixels(world, corner.position),
                         {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                         {corner.texCoord.x, corner.texCoord.y}});
  }
  // Each quad as two triangles from its first corner, as drawTexture() makes them.
  for (int quad = 0; quad < static_cast<int>(quadCount); ++quad) {
    const int first = quad * 4;
    for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
  }
  const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (device) {
    SDL_SetTextureBlendMode(device, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  if (SDL_RenderGeometry(renderer_, device, vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size())) != 0) {
    logSdlError("SDL_RenderGeometry");
  }
  // Everything else draws with alpha blending.
  if (device) {
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

// The software renderer fills a blended triangle in a scratch surface of the triangle's size,
// made and freed every time, and blits that over the target. An upright rectangle is two such
// triangles that share the diagonal and cover, between them, exactly the pixels from its
// truncated top-left corner up to (not including) its truncated bottom-right: the same blit from a
// kept surface of the fill's colour gives the same pixels, and allocates nothing.
void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& world, Color4B color) {
  // Mirrored rectangles are left to the triangles: their edges fall to other pixels.
  if (softwareTarget_ && world.a > 0 && world.d > 0 && world.b == 0 && world.c == 0 &&
      color.a != 0) {
    const SDL_FPoint a = toPixels(world, {rect.minX(), rect.minY()});
    const SDL_FPoint b = toPixels(world, {rect.maxX(), rect.maxY()});
    const int x0 = static_cast<int>(a.x), x1 = static_cast<int>(b.x);
    const int y0 = static_cast<int>(a.y), y1 = static_cast<int>(b.y);
    const SDL_Rect pixels{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    if (pixels.w == 0 || pixels.h == 0) return;
    if (blitFill(pixels, color)) return;
  }
  Renderer::fillRect(rect, world, color);
}

bool SdlRenderer::blitFill(const SDL_Rect& pixels, Color4B color) {
  // The scratch surface's format: the target's when it has alpha, else ARGB.
  const Uint32 format = softwareTarget_->format->Amask != 0 ? softwareTarget_->format->format
                                                            : Uint32{SDL_PIXELFORMAT_ARGB8888};
  if (!fill_ || pixels.w > fillWidth_ || pixels.h > fillHeight_) {
    const int width = std::max(pixels.w, fillWidth_), height = std::max(pixels.h, fillHeight_);
    fill_.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!fill_) return false;
    fillWidth_ = width;
    fillHeight_ = height;
    fillColor_ = {0, 0, 0, 0};
    SDL_SetTextureBlendMode(fill_.get(), SDL_BLENDMODE_BLEND);
  }
  if (!(color == fillColor_)) {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(fill_.get(), nullptr, &texels, &pitch) != 0) return false;
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    const Uint32 value = layout ? SDL_MapRGBA(layout, color.r, color.g, color.b, color.a) : 0;
    SDL_FreeFormat(layout);
    for (int y = 0; y < fillHeight_; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(texels) +
                                            static_cast<ptrdiff_t>(y) * pitch);
      std::fill(row, row + fillWidth_, value);
    }
    SDL_UnlockTexture(fill_.get());
    fillColor_ = color;
  }
  const SDL_Rect source{0, 0, pixels.w, pixels.h};
  if (SDL_RenderCopy(renderer_, fill_.get(), &source, &pixels) != 0) {
    logSdlError("SDL_RenderCopy");
    return false;
  }
  return true;
}

// Pixel edges are rounded so that a clip of a box keeps exactly the pixels a fill of it covers.
void SdlRenderer::pushClip(const Rect& rect, const AffineTransform& world) {
  const SDL_FPoint corners[] = {
      toPixels(world, {rect.minX(), rect.minY()}), toPixels(world, {rect.maxX(), rect.minY()}),
      toPixels(world, {rect.maxX(), rect.maxY()}), toPixels(world, {rect.minX(), rect.maxY()})};
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const SDL_FPoint& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
  int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
  if (!clips_.empty()) {
    const SDL_Rect& outer = clips_.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
  }
  // An empty clip keeps its zero size: a negative one would turn clipping off in SDL.
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  if (SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back()) != 0) {
    logSdlError("SDL_RenderSetClipRect");
  }
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
  if (const auto found = uploads_.find(&texture); found != uploads_.end()) {
    return found->second.device.get();
  }
  const Image& image = texture.image();
  if (image.empty()) return nullptr;
  SdlTexture device(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      image.width(), image.height()));
  if (!device) {
    logSdlError("SDL_CreateTexture");
    return nullptr;
  }
  SDL_UpdateTexture(device.get(), nullptr, image.pixels().data(), image.width() * 4);
  // The device copy is what is drawn from now on; a picture of a file can be read again.
  texture.releasePixels();
  SDL_SetTextureBlendMode(device.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(device.get(), SDL_ScaleModeLinear);
  SDL_Texture* raw = device.get();
  // The renderer holds a reference so that a freed address is never mistaken for a live one.
  uploads_[&texture] = {RefPtr<Texture>(const_cast<Texture*>(&texture)), std::move(device)};
  texture.addDeviceCopy();
  return raw;
}

void SdlRenderer::releaseUnused() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    // Held by renderers only: nothing draws it any more.
    const Texture& texture = *it->second.texture;
    if (texture.referenceCount() == texture.deviceCopies()) {
      texture.removeDeviceCopy();
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
