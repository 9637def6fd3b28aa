// scene: Image, RGBA pixels in memory: what textures are made from and screenshots give back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// Rows from the top, 4 bytes a pixel in the order red, green, blue, alpha (not premultiplied).
class Image {
 public:
  // A transparent black image; empty when a side is not positive.
  Image(int width, int height);
  // Reads a PNG, JPEG or other format SDL_image knows; nullopt for bytes it cannot decode. Safe
  // on any thread once prepareDecoding() has run on the main thread.
  static std::optional<Image> decode(const std::vector<uint8_t>& bytes);
  // Readies the decoders (loading them is not thread-safe); decode() does it on first use too.
  static void prepareDecoding();
  // The width and height in a PNG's header, read without decoding the pixels; nullopt for
  // bytes that do not start as a PNG.
  static std::optional<std::pair<int, int>> pngSize(const std::vector<uint8_t>& bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Outside the image: transparent black, and writes are ignored.
  Color4B pixel(int x, int y) const;
  void setPixel(int x, int y, Color4B color);
  void fill(int x, int y, int width, int height, Color4B color);

  // False when the image is empty or the file cannot be written.
  bool savePng(const std::string& path) const;

 private:
  Image(int width, int height, std::vector<uint8_t> pixels);
  friend class ImageCodec;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
