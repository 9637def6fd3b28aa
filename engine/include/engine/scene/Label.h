// scene: Label, a line (or lines) of TrueType text drawn as one texture, with an optional
// outline. The text is rendered again only when the text, font or outline changes. While the
// frame loop has no renderer (a headless run), a single line is only measured, and rendered
// once it is drawn or its texture is asked for: a counter that changes every frame costs little.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

class TrueTypeFont;

class Label : public Node {
 public:
  // The font file is found through FileReader::shared(); null when it cannot be read as a font
  // or the size is not positive. Anchor (0.5, 0.5); the content size is the rendered text's.
  static RefPtr<Label> create(const std::string& text, const std::string& fontFile, float fontSize);

  bool init() override;
  // A label of the same text, font, colours and outline that shares this one's rendered text,
  // so that nothing is rendered again; its node state (position, scale...) is a fresh label's.
  RefPtr<Label> clone() const;

  const std::string& string() const { return text_; }
  void setString(const std::string& text);
  // False (and the label unchanged) when the font cannot be loaded.
  bool setFont(const std::string& fontFile, float fontSize);
  const std::string& fontFile() const { return fontFile_; }
  float fontSize() const { return fontSize_; }

  // The colour of the glyphs before the node's tint; white by default.
  void setTextColor(Color4B color);
  Color4B textColor() const { return textColor_; }
  // An outline `width` pixels wide around the glyphs; 0 removes it.
  void enableOutline(Color4B color, int width);
  void disableOutline() { enableOutline(outlineColor_, 0); }
  int outlineWidth() const { return outlineWidth_; }

  // Non-owning; null while the text is empty.
  Texture* texture() const;

  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  Label();
  ~Label() override;

 private:
  // Measures a single line, or renders at once what cannot be measured.
  void refresh();
  void render();

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 0;
  std::shared_ptr<TrueTypeFont> font_;  // shared with every label of the same file and size
  Color4B textColor_;
  Color4B outlineColor_{0, 0, 0, 255};
  int outlineWidth_ = 0;
  RefPtr<Texture> texture_;
  bool rendered_ = true;  // texture_ shows the text as it stands
};

}  // namespace engine
