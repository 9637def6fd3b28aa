#include "backend/ImageCodec.h"

#include <SDL_image.h>
#include <png.h>

#include <cstddef>

#include "backend/SdlHandles.h"
#include "engine/base/Log.h"

namespace engine {

void ImageCodec::prepare() {
  // Once: SDL_image loads its format libraries here, which must not race.
  static const bool ready = [] {
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) logSdlError("IMG_Init");
    return true;
  }();
  static_cast<void>(ready);
}

namespace {

// 8-bit RGB or RGBA PNGs in sRGB, the form of every picture the game ships, go straight into
// the image's own memory with no intermediate surface: the same pixels SDL_image would give,
// with less memory in flight. Anything else (palettes, grey, 16 bits, other colour spaces, not
// a PNG) is left to SDL_image: nullopt.
std::optional<Image> decodePlainPng(const std::vector<uint8_t>& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  const bool plain = (png.format & PNG_FORMAT_FLAG_COLOR) != 0 &&
                     (png.format & (PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_LINEAR)) == 0 &&
                     (png.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) == 0;
  if (!plain || png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return ImageCodec::fromPixels(static_cast<int>(png.width), static_cast<int>(png.height),
                                std::move(pixels));
}

}  // namespace

std::optional<std::pair<int, int>> ImageCodec::pngSize(const std::vector<uint8_t>& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  const auto size = std::make_pair(static_cast<int>(png.width), static_cast<int>(png.height));
  png_image_free(&png);
  if (size.first <= 0 || size.second <= 0) return std::nullopt;
  return size;
}

std::optional<Image> ImageCodec::decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  if (std::optional<Image> plain = decodePlainPng(bytes)) return plain;
  prepare();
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
  // Decoders mostly give RGBA already; only other layouts are converted first.
  SdlSurface converted;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) {
      logSdlError("SDL_ConvertSurfaceFormat");
      return std::nullopt;
    }
    surface = converted.get();
  }
  if (surface->w <= 0 || surface->h <= 0) return std::nullopt;
  const size_t row = static_cast<size_t>(surface->w) * 4;
  if (SDL_LockSurface(surface) != 0) return std::nullopt;
  // Copied row by row into reserved room: no zero fill of pixels about to be overwritten.
  std::vector<uint8_t> pixels;
  pixels.reserve(row * static_cast<size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y) {
    const uint8_t* from =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    pixels.insert(pixels.end(), from, from + row);
  }
  SDL_UnlockSurface(surface);
  return fromPixels(surface->w, surface->h, std::move(pixels));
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
