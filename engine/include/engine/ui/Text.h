// ui: Text, a widget that shows a string in a TrueType font, with colour and outline.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
 public:
  // No font yet: the text is kept and shown once a font is set. Anchor (0.5, 0.5).
  static RefPtr<Text> create();
  // A font that cannot be loaded gives a text without a visible label, not null.
  static RefPtr<Text> create(const std::string& text, const std::string& fontFile, float fontSize);

  bool init() override;

  // The widget's size follows the rendered text while there is a label.
  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // False (and the old font kept) when the font cannot be loaded.
  bool setFont(const std::string& fontFile, float fontSize);
  const std::string& fontFile() const { return fontFile_; }
  float fontSize() const { return fontSize_; }
  void setTextColor(Color4B color);
  Color4B textColor() const { return textColor_; }
  // An outline `width` units wide; 0 removes it.
  void enableOutline(Color4B color, int width);
  Color4B outlineColor() const { return outlineColor_; }
  int outlineWidth() const { return outlineWidth_; }
  // Non-owning; null while there is no usable font.
  Label* label() const { return label_.get(); }

  void setContentSize(Size size) override;

 protected:
  Text() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;

 private:
  void fitLabel();

  RefPtr<Label> label_;
  std::string text_;
  std::string fontFile_;
  float fontSize_ = 0;
  Color4B textColor_;
  Color4B outlineColor_{0, 0, 0, 255};
  int outlineWidth_ = 0;
};

}  // namespace engine
