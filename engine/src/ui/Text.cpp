/*
 * A widget that shows a string through an inner Label, which exists only once setFont() has
 * succeeded. Until then text, colour and outline are stored here and handed to the Label when it
 * is made. Changes that can alter the text's extent end in fitLabel(), which sizes the widget to
 * the Label and centres it.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Label.h"

namespace engine {

RefPtr<Text> Text::create() {
  return initOrNull(new Text);
}

RefPtr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
  RefPtr<Text> widget = create();
  if (!widget) return nullptr;
  // The text goes in before the font, so the new Label receives it. The widget is returned even if
  // the font cannot be used.
  widget->setString(text);
  (void)widget->setFont(fontFile, fontSize);
  return widget;
}

bool Text::init() {
  if (!Widget::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void Text::setString(const std::string& text) {
  text_ = text;
  if (label_) label_->setString(text);
  fitLabel();
}

bool Text::setFont(const std::string& fontFile, float fontSize) {
  if (!label_) {
    // Styled before it gets its text, so that the text is rendered once.
    label_ = Label::create("", fontFile, fontSize);
    if (!label_) return false;
    label_->setTextColor(textColor_);
    label_->enableOutline(outlineColor_, outlineWidth_);
    label_->setString(text_);
    addChild(label_, -1);
  } else if (!label_->setFont(fontFile, fontSize)) {
    // The old font stays in use, and fontFile_ and fontSize_ keep describing it.
    return false;
  }
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  fitLabel();
  return true;
}

void Text::setTextColor(Color4B color) {
  textColor_ = color;
  // Colour does not affect the measured size, so no refit is needed.
  if (label_) label_->setTextColor(color);
}

void Text::enableOutline(Color4B color, int width) {
  outlineColor_ = color;
  // A negative width is stored as 0, meaning no outline.
  outlineWidth_ = width < 0 ? 0 : width;
  if (label_) label_->enableOutline(color, outlineWidth_);
  fitLabel();
}

// The box is the rendered text's; an empty label keeps the size the layout gave.
void Text::fitLabel() {
  // Calls the base version because the next line does the centring, using whichever size now
  // holds.
  if (label_ && label_->contentSize() != Size{}) Widget::setContentSize(label_->contentSize());
  if (label_) label_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

// A size given here lasts until the next fitLabel() with a Label that is not empty.
void Text::setContentSize(Size size) {
  Widget::setContentSize(size);
  if (label_) label_->setPosition(size.width / 2, size.height / 2);
}

void Text::copyFrom(const Widget& other) {
  // The caller must pass a Text; the cast is not checked.
  const auto& source = static_cast<const Text&>(other);
  text_ = source.text_;
  textColor_ = source.textColor_;
  outlineColor_ = source.outlineColor_;
  outlineWidth_ = source.outlineWidth_;
  if (!label_ && source.label_) {
    // Same text, font and style: the copy shows the source's rendered text.
    label_ = source.label_->clone();
    if (label_) addChild(label_, -1);
    fontFile_ = source.fontFile_;
    fontSize_ = source.fontSize_;
    fitLabel();
  } else if (!source.fontFile_.empty()) {
    (void)setFont(source.fontFile_, source.fontSize_);
  }
  Widget::copyFrom(other);
}

}  // namespace engine
