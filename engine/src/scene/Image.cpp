/*
 * Keeps an image as one block of RGBA bytes, four to a pixel, row after row with no padding.
 * Reads, writes and fills are checked or clipped against the size, while decoding, reading a PNG's
 * size and saving are passed on to ImageCodec.
 */
#include "engine/scene/Image.h"

#include <algorithm>

#include "backend/ImageCodec.h"

namespace engine {

Image::Image(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

// The caller must pass width * height * 4 bytes: pixel() and setPixel() check coordinates against
// the size, not against the buffer.
Image::Image(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::optional<Image> Image::decode(const std::vector<uint8_t>& bytes) {
  return ImageCodec::decode(bytes);
}

void Image::prepareDecoding() {
  ImageCodec::prepare();
}

std::optional<std::pair<int, int>> Image::pngSize(const std::vector<uint8_t>& bytes) {
  return ImageCodec::pngSize(bytes);
}

Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

void Image::fill(int x, int y, int width, int height, Color4B color) {
  // Clipping to the image: x = -2 with width 5 ends at 3, so columns 0 to 2 are filled.
  const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  for (int row = std::max(y, 0); row < y1; ++row) {
    for (int column = std::max(x, 0); column < x1; ++column) setPixel(column, row, color);
  }
}

bool Image::savePng(const std::string& path) const {
  return ImageCodec::savePng(*this, path);
}

}  // namespace engine
