/*
 * Builds an offscreen drawing target and gives access to its engine renderer, size and pixels.
 * createOffscreen() moves an SDL surface and the software renderer drawing on it into one State,
 * which the other methods work through. A screenshot runs from outputSize() through readPixels()
 * to the PNG writer, so it holds whatever has been drawn by then.
 */
#include "engine/backend/Canvas.h"

#include <vector>

#include "backend/CanvasState.h"
#include "backend/ImageCodec.h"

namespace engine {

Canvas::Canvas(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined where State is complete, which unique_ptr needs to delete it.
Canvas::~Canvas() = default;

std::unique_ptr<Canvas> Canvas::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    logSdlError("SDL_CreateRGBSurfaceWithFormat");
    return nullptr;
  }
  SdlRendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    logSdlError("SDL_CreateSoftwareRenderer");
    return nullptr;
  }
  return std::unique_ptr<Canvas>(
      new Canvas(std::make_unique<State>(std::move(surface), std::move(renderer), false)));
}

Renderer& Canvas::renderer() {
  return state_->engine;
}

Size Canvas::outputSize() const {
  // Zeros stand if the query fails, and readPixels() then returns nullopt.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(state_->renderer.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

bool Canvas::isSoftware() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(state_->renderer.get(), &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::optional<Image> Canvas::readPixels() const {
  const Size size = outputSize();
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  if (width <= 0 || height <= 0) return std::nullopt;
  // Widened before multiplying so the product is not computed in int; 640 x 480 takes 1,228,800
  // bytes, in rows of 2,560.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (SDL_RenderReadPixels(state_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                           width * 4) != 0) {
    logSdlError("SDL_RenderReadPixels");
    return std::nullopt;
  }
  return ImageCodec::fromPixels(width, height, std::move(pixels));
}

bool Canvas::saveScreenshot(const std::string& pngPath) const {
  const std::optional<Image> image = readPixels();
  return image && image->savePng(pngPath);
}

void Canvas::present() {
  // An offscreen canvas has nothing to show: its drawing stays in the surface.
  if (state_->window) SDL_RenderPresent(state_->renderer.get());
}

}  // namespace engine
