#include "backend/ImageCodec.h"

#include <SDL_image.h>

#include <cstddef>
#include <cstring>

#include "backend/SdlHandles.h"
#include "engine/base/Log.h"

namespace engine {

std::optional<Image> ImageCodec::decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return std::nullopt;
  const SdlSurface surface(IMG_Load_RW(stream, 1));
  if (!surface) {
    logSdlError("IMG_Load_RW");
    return std::nullopt;
  }
  return fromSurface(surface.get());
}

std::optional<Image> ImageCodec::fromSurface(SDL_Surface* surface) {
  const SdlSurface rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
    logSdlError("SDL_ConvertSurfaceFormat");
    return std::nullopt;
  }
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&pixels[y * row],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                row);
  }
  SDL_UnlockSurface(rgba.get());
  return fromPixels(rgba->w, rgba->h, std::move(pixels));
}

std::optional<Image> ImageCodec::fromPixels(int width, int height, std::vector<uint8_t> pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return std::nullopt;
  }
  return Image(width, height, std::move(pixels));
}

bool ImageCodec::savePng(const Image& image, const std::string& path) {
  if (image.empty()) return false;
  // SDL only reads the pixels here, but its API is not const.
  auto* pixels = const_cast<uint8_t*>(image.pixels().data());
  const SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, image.width(), image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    logSdlError("SDL_CreateRGBSurfaceWithFormatFrom");
    return false;
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    logSdlError("IMG_SavePNG");
    return false;
  }
  return true;
}

}  // namespace engine
