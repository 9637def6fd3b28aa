// backend: converts between Image and files through SDL_image.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Image.h"

struct SDL_Surface;

namespace engine {

class ImageCodec {
 public:
  static std::optional<Image> decode(const std::vector<uint8_t>& bytes);
  // A PNG's size from its header alone; nullopt for anything else.
  static std::optional<std::pair<int, int>> pngSize(const std::vector<uint8_t>& bytes);
  // Loads the decoders once; decode() calls it, threads that decode need it done first.
  static void prepare();
  // Any surface SDL can convert; nullopt when it cannot.
  static std::optional<Image> fromSurface(SDL_Surface* surface);
  // Rows from the top in RGBA order, `width * height * 4` bytes; nullopt for any other count.
  static std::optional<Image> fromPixels(int width, int height, std::vector<uint8_t> pixels);
  static bool savePng(const Image& image, const std::string& path);
};

}  // namespace engine
