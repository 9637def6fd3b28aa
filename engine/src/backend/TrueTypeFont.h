// backend: a TrueType font at one size, rasterising text through SDL_ttf. Fonts are shared: one
// open font per file and size, and one copy of a file's bytes for all of its sizes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/SdlHandles.h"
#include "engine/scene/Image.h"

namespace engine {

class TrueTypeFont {
 public:
  // Null when the bytes are not a font SDL_ttf can open or the size is not positive.
  static std::unique_ptr<TrueTypeFont> open(std::vector<uint8_t> bytes, float pointSize);
  // The font of a file found through FileReader::shared() at a size, opened on first use and
  // shared while anything holds it; null when the file is missing or not a font. Main thread.
  static std::shared_ptr<TrueTypeFont> shared(const std::string& file, float pointSize);

  // The text in `color`, lines split at '\n', with an outline `outlineWidth` pixels wide around
  // it when that is positive; nullopt for empty text or when rendering fails.
  std::optional<Image> render(const std::string& text, Color4B color, Color4B outlineColor,
                              int outlineWidth);
  // The size render() gives a line of text, without drawing it; nullopt for empty text, text of
  // several lines, or when the font cannot measure it (render() then tells).
  std::optional<Size> measure(const std::string& text, int outlineWidth);

 private:
  TrueTypeFont() = default;
  static std::unique_ptr<TrueTypeFont> open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                            int points);
  // The font drawn with an outline `outline` pixels wide (0: none), opened on first use; null
  // when SDL_ttf cannot open it. SDL_ttf drops a font's rasterised glyphs whenever its outline
  // width changes, so each width has a font of its own and its glyphs stay cached.
  TTF_Font* face(int outline);
  SdlSurface renderLayer(const std::string& text, Color4B color, int outline);

  // Declared first: the fonts read from these bytes until they are closed.
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  int points_ = 0;
  std::map<int, TtfFontHandle> faces_;
  // Sizes measured lately, by outline width and text: counters show the same few texts again.
  std::map<std::pair<int, std::string>, Size> measured_;
};

}  // namespace engine
