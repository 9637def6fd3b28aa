#include "engine/scene/Label.h"

#include "backend/TrueTypeFont.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/scene/Renderer.h"

namespace engine {

Label::Label() = default;
Label::~Label() = default;

RefPtr<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
  RefPtr<Label> label = initOrNull(new Label);
  if (!label || !label->setFont(fontFile, fontSize)) return nullptr;
  label->setString(text);
  return label;
}

bool Label::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

RefPtr<Label> Label::clone() const {
  RefPtr<Label> copy = initOrNull(new Label);
  if (!copy) return nullptr;
  copy->text_ = text_;
  copy->fontFile_ = fontFile_;
  copy->fontSize_ = fontSize_;
  copy->font_ = font_;
  copy->textColor_ = textColor_;
  copy->outlineColor_ = outlineColor_;
  copy->outlineWidth_ = outlineWidth_;
  copy->texture_ = texture_;  // never changed in place: a new render makes a new texture
  copy->setContentSize(contentSize());
  return copy;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  refresh();
}

bool Label::setFont(const std::string& fontFile, float fontSize) {
  if (font_ && fontFile == fontFile_ && fontSize == fontSize_) return true;
  std::shared_ptr<TrueTypeFont> font = TrueTypeFont::shared(fontFile, fontSize);
  if (!font) {
    logWarning("label", "cannot use font '%s' at size %g", fontFile.c_str(), fontSize);
    return false;
  }
  font_ = std::move(font);
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  refresh();
  return true;
}

void Label::setTextColor(Color4B color) {
  if (color == textColor_) return;
  textColor_ = color;
  refresh();
}

void Label::enableOutline(Color4B color, int width) {
  if (width < 0) width = 0;
  if (width == outlineWidth_ && (width == 0 || color == outlineColor_)) return;
  outlineColor_ = color;
  outlineWidth_ = width;
  refresh();
}

void Label::refresh() {
  // Frames that are drawn take the text as it is now: the work stays where the change is made.
  if (Core::instance().renderer() != nullptr) {
    render();
    return;
  }
  const std::optional<Size> size =
      font_ ? font_->measure(text_, outlineWidth_) : std::optional<Size>{};
  if (!size) {
    render();
    return;
  }
  // The old texture stays until the new one replaces it, only never drawn.
  rendered_ = false;
  setContentSize(*size);
}

void Label::render() {
  std::optional<Image> image =
      font_ ? font_->render(text_, textColor_, outlineColor_, outlineWidth_) : std::nullopt;
  texture_ = image ? Texture::create(std::move(*image)) : nullptr;
  rendered_ = true;
  // The size is the measured one (the same) or, for what cannot be measured, set here.
  if (texture_ && texture_->size() == contentSize()) return;
  setContentSize(texture_ ? texture_->size() : Size{});
}

Texture* Label::texture() const {
  // Rendering late changes what the label shows no more than rendering at once would have.
  if (!rendered_) const_cast<Label*>(this)->render();
  return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
  if (!rendered_) render();
  if (!texture_) return;
  const Color3B color = displayedColor();
  renderer.drawTexture(*texture_, Rect({}, texture_->size()), Rect({}, contentSize()), world,
                       {color.r, color.g, color.b, displayedOpacity()});
}

}  // namespace engine
