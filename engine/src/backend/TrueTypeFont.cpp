/*
 * Opens TrueType fonts from memory, then measures text or renders it to an Image through SDL_ttf.
 * A font holds its file's bytes and opens one face per outline width from them on demand;
 * measuring and rendering both draw on these faces. Fonts got through shared() are reused by path
 * and rounded size, and fonts of one file share its bytes. An outlined text is made of two layers,
 * the plain glyphs blitted over the outlined ones.
 */
#include "backend/TrueTypeFont.h"

#include <cmath>
#include <map>
#include <utility>

#include "backend/ImageCodec.h"
#include "engine/io/FileReader.h"

namespace engine {
namespace {

// Measured sizes a font keeps; past that it starts afresh.
constexpr size_t kMeasuredKept = 512;

// SDL_ttf is started on the first call only; a failure is remembered and logged on each later
// call, not retried.
bool ttfReady() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ready) logSdlError("TTF_Init");
  return ready;
}

// Rounds to the nearest whole size, halves away from zero: 12.4 gives 12 and 12.5 gives 13, so
// 12.4 and 12 share one font. 0.4 gives 0, which the callers refuse.
int pointsOf(float pointSize) {
  return static_cast<int>(std::lround(pointSize));
}

// Drops the entries whose object is gone, so the tables stay as small as what is in use.
template <typename Table>
void pruneExpired(Table& table) {
  for (auto it = table.begin(); it != table.end();) {
    it = it->second.expired() ? table.erase(it) : std::next(it);
  }
}

}  // namespace

std::unique_ptr<TrueTypeFont> TrueTypeFont::open(std::vector<uint8_t> bytes, float pointSize) {
  return open(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), pointsOf(pointSize));
}

// The tables hold weak references, so a font lives only as long as its users keep it. They have no
// lock: calls must not overlap between threads.
std::shared_ptr<TrueTypeFont> TrueTypeFont::shared(const std::string& file, float pointSize) {
  using Key = std::pair<std::string, int>;
  static std::map<Key, std::weak_ptr<TrueTypeFont>> fonts;
  static std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files;
  const int points = pointsOf(pointSize);
  const std::optional<std::string> path = FileReader::shared().fullPath(file);
  if (!path || points <= 0) return nullptr;
  const Key key{*path, points};
  if (auto found = fonts.find(key); found != fonts.end()) {
    if (std::shared_ptr<TrueTypeFont> font = found->second.lock()) return font;
  }
  // A second size of a file still in use finds the bytes here and skips the read. For a new path
  // this adds an empty entry, which a later prune drops if loading fails.
  std::shared_ptr<const std::vector<uint8_t>> bytes = files[*path].lock();
  if (!bytes) {
    std::optional<std::vector<uint8_t>> read = FileReader::shared().readBytes(file);
    if (!read) return nullptr;
    bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
  }
  std::shared_ptr<TrueTypeFont> font = open(bytes, points);
  if (!font) return nullptr;
  // Pruned before the new entries are stored; `font` and `bytes` are held locally, so what they
  // refer to survives.
  pruneExpired(fonts);
  pruneExpired(files);
  fonts[key] = font;
  files[*path] = bytes;
  return font;
}

// Takes a share in the bytes because SDL_RWFromConstMem does not copy them: the faces go on
// reading them while they are open.
std::unique_ptr<TrueTypeFont> TrueTypeFont::open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                 int points) {
  if (points <= 0 || !bytes || bytes->empty() || !ttfReady()) return nullptr;
  std::unique_ptr<TrueTypeFont> font(new TrueTypeFont);
  font->bytes_ = std::move(bytes);
  font->points_ = points;
  // Opening the plain face now makes undecodable data fail here, not at the first text.
  return font->face(0) ? std::move(font) : nullptr;
}

// Each outline width has its own face, since changing the outline of an open one discards its
// cached glyphs. A failed open is not kept, so the next call tries again.
TTF_Font* TrueTypeFont::face(int outline) {
  if (const auto found = faces_.find(outline); found != faces_.end()) return found->second.get();
  SDL_RWops* stream = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  TtfFontHandle opened(stream ? TTF_OpenFontRW(stream, 1, points_) : nullptr);
  if (!opened) {
    logSdlError("TTF_OpenFontRW");
    return nullptr;
  }
  TTF_SetFontOutline(opened.get(), outline);
  return faces_.emplace(outline, std::move(opened)).first->second.get();
}

SdlSurface TrueTypeFont::renderLayer(const std::string& text, Color4B color, int outline) {
  TTF_Font* font = face(outline);
  if (font == nullptr) return nullptr;
  const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
  // Wrap length 0 breaks lines only at '\n'.
  SdlSurface surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), sdlColor, 0));
  if (!surface) logSdlError("TTF_RenderUTF8_Blended_Wrapped");
  return surface;
}

std::optional<Size> TrueTypeFont::measure(const std::string& text, int outlineWidth) {
  // TTF_SizeUTF8 measures a single line, so text with line breaks gets no size here.
  if (text.empty() || text.find('\n') != std::string::npos) return std::nullopt;
  const int outline = outlineWidth > 0 ? outlineWidth : 0;
  std::pair<int, std::string> key(outline, text);
  if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
  TTF_Font* font = face(outline);
  int width = 0, height = 0;
  if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
    return std::nullopt;
  }
  // Emptied whole, not entry by entry: the 513th distinct text and outline leaves just itself in
  // the table.
  if (measured_.size() >= kMeasuredKept) measured_.clear();
  const Size size{static_cast<float>(width), static_cast<float>(height)};
  measured_.emplace(std::move(key), size);
  return size;
}

// A negative outline width counts as 0. Should either layer fail, there is no image at all, never
// a text without its outline.
std::optional<Image> TrueTypeFont::render(const std::string& text, Color4B color,
                                          Color4B outlineColor, int outlineWidth) {
  if (text.empty()) return std::nullopt;
  const int outline = outlineWidth > 0 ? outlineWidth : 0;
  SdlSurface glyphs = renderLayer(text, color, 0);
  if (!glyphs || outline == 0) return glyphs ? ImageCodec::fromSurface(glyphs.get()) : std::nullopt;
  // The outlined glyphs are `outline` pixels larger on every side; the plain ones go on top.
  SdlSurface outlined = renderLayer(text, outlineColor, outline);
  if (!outlined) return std::nullopt;
  // Blending keeps the outline visible through the transparent pixels around the glyphs; a plain
  // copy would overwrite it.
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  // With an outline of 2 the plain glyphs land at (2, 2), centred in their border.
  SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
  if (SDL_BlitSurface(glyphs.get(), nullptr, outlined.get(), &at) != 0) {
    logSdlError("SDL_BlitSurface");
    return std::nullopt;
  }
  return ImageCodec::fromSurface(outlined.get());
}

}  // namespace engine
