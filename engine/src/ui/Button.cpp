/*
 * A touchable widget that shows one of three state images on an inner sprite, with an optional
 * Label as title. The load methods store a texture and call refreshImage(), which picks the one
 * for the current state. The normal image sets the button's size, and setContentSize() passes each
 * new size on to the sprite and recentres the title. Title text and colour are stored here as
 * well, so they can be set before a font creates the Label.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/ImageFile.h"

namespace engine {

RefPtr<Button> Button::create() {
  return initOrNull(new Button);
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
  RefPtr<Button> button = create();
  // The result is dropped on purpose: a button with missing images is still returned and usable.
  if (button) (void)button->loadTextures(normal, pressed, disabled);
  return button;
}

bool Button::init() {
  if (!Widget::init()) return false;
  image_ = ui::addImageSprite(*this);
  if (!image_) return false;
  setAnchorPoint({0.5f, 0.5f});
  setTouchEnabled(true);
  return true;
}

void Button::setTouchCallback(Callback callback) {
  // An empty callback must be passed on as null; wrapped in the lambda it would look set and throw
  // when called.
  if (!callback) {
    Widget::setTouchCallback(nullptr);
    return;
  }
  Widget::setTouchCallback([callback = std::move(callback)](Widget& widget, TouchPhase phase) {
    callback(static_cast<Button&>(widget), phase);
  });
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  // Each result is stored first, because chaining the calls with && would skip the remaining
  // images after one failure.
  const bool normalLoaded = loadTextureNormal(normal);
  const bool pressedLoaded = loadTexturePressed(pressed);
  const bool disabledLoaded = loadTextureDisabled(disabled);
  return normalLoaded && pressedLoaded && disabledLoaded;
}

bool Button::loadTextureNormal(const std::string& file) {
  normalFile_ = file;
  normal_ = ui::loadImage(file);
  // Only the normal image resizes the button. If it cannot be loaded, the previous size stays.
  if (normal_) setContentSize(normal_->size());
  refreshImage();
  // An empty name means no image is wanted, so it counts as success.
  return normal_ || file.empty();
}

bool Button::loadTexturePressed(const std::string& file) {
  pressedFile_ = file;
  pressed_ = ui::loadImage(file);
  refreshImage();
  return pressed_ || file.empty();
}

bool Button::loadTextureDisabled(const std::string& file) {
  disabledFile_ = file;
  disabled_ = ui::loadImage(file);
  refreshImage();
  return disabled_ || file.empty();
}

Texture* Button::shownTexture() const {
  return image_->texture();
}

void Button::refreshImage() {
  if (!image_) return;
  // Disabled comes before pressed, and a state without its own image falls through. A disabled
  // button with no disabled image shows the pressed one while highlighted, otherwise the normal
  // one.
  const RefPtr<Texture>& wanted = !isEnabled() && disabled_     ? disabled_
                                  : isHighlighted() && pressed_ ? pressed_
                                                                : normal_;
  if (wanted.get() != image_->texture()) image_->setTexture(wanted);
  // Set after the texture, so that a state image of another size is still stretched to the button.
  image_->setContentSize(contentSize());
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  // Without a title yet, the text waits in titleText_ until setTitleFont() makes the Label.
  if (title_) title_->setString(text);
  placeTitle();
}

bool Button::setTitleFont(const std::string& fontFile, float fontSize) {
  titleFont_ = fontFile;
  titleSize_ = fontSize;
  if (!title_) {
    // Coloured before it gets its text, so that the text is rendered once.
    title_ = Label::create("", fontFile, fontSize);
    // No Label is kept on failure, so a later call with a usable font starts afresh.
    if (!title_) return false;
    title_->setTextColor(titleColor_);
    title_->setString(titleText_);
    addChild(title_, 1);
  } else if (!title_->setFont(fontFile, fontSize)) {
    return false;
  }
  placeTitle();
  return true;
}

void Button::setTitleColor(Color4B color) {
  titleColor_ = color;
  if (title_) title_->setTextColor(color);
}

void Button::placeTitle() {
  // The title's anchor is its middle, so a 200 x 80 button puts it at (100, 40).
  if (title_) title_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

void Button::setContentSize(Size size) {
  Widget::setContentSize(size);
  if (image_) image_->setContentSize(size);
  placeTitle();
}

void Button::copyFrom(const Widget& other) {
  // The caller must pass a Button; the cast is not checked.
  const auto& source = static_cast<const Button&>(other);
  // Textures are shared with the source, so copying loads no files.
  normal_ = source.normal_;
  pressed_ = source.pressed_;
  disabled_ = source.disabled_;
  normalFile_ = source.normalFile_;
  pressedFile_ = source.pressedFile_;
  disabledFile_ = source.disabledFile_;
  titleText_ = source.titleText_;
  titleColor_ = source.titleColor_;
  if (!title_ && source.title_) {
    // Same title, font and colour: the copy shows the source's rendered title.
    title_ = source.title_->clone();
    if (title_) addChild(title_, 1);
    titleFont_ = source.titleFont_;
    titleSize_ = source.titleSize_;
  } else if (!source.titleFont_.empty()) {
    (void)setTitleFont(source.titleFont_, source.titleSize_);
  }
  Widget::copyFrom(other);
  // Comes last, so that the picture follows the state and size left by the base class's copy.
  refreshImage();
}

}  // namespace engine
