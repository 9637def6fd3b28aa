// backend: a TrueType font at one size, rasterising text through SDL_ttf.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/SdlHandles.h"
#include "engine/scene/Image.h"

namespace engine {

class TrueTypeFont {
 public:
  // Null when the bytes are not a font SDL_ttf can open or the size is not positive.
  static std::unique_ptr<TrueTypeFont> open(std::vector<uint8_t> bytes, float pointSize);

  // The text in `color`, lines split at '\n', with an outline `outlineWidth` pixels wide around
  // it when that is positive; nullopt for empty text or when rendering fails.
  std::optional<Image> render(const std::string& text, Color4B color, Color4B outlineColor,
                              int outlineWidth);

 private:
  TrueTypeFont() = default;
  SdlSurface renderLayer(const std::string& text, Color4B color, int outline);

  // Declared first: the font reads from these bytes until it is closed.
  std::vector<uint8_t> bytes_;
  TtfFontHandle font_;
};

}  // namespace engine
