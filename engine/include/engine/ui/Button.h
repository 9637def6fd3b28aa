// ui: Button, a widget with normal, pressed and disabled images and an optional text title.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
 public:
  using Callback = std::function<void(Button&, TouchPhase)>;

  // No images; touch on, anchor (0.5, 0.5).
  static RefPtr<Button> create();
  // Missing images leave the button without them, not null.
  static RefPtr<Button> create(const std::string& normal, const std::string& pressed = {},
                               const std::string& disabled = {});

  bool init() override;

  // Hides Widget::setTouchCallback with the button's own type; not copied by clone().
  void setTouchCallback(Callback callback);

  // Each image is shown stretched over the box; the normal image also gives the button its
  // size. A missing pressed or disabled image falls back to the normal one. False when a named
  // image cannot be loaded (the button keeps working without it); an empty name removes one.
  bool loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled);
  bool loadTextureNormal(const std::string& file);
  bool loadTexturePressed(const std::string& file);
  bool loadTextureDisabled(const std::string& file);
  const std::string& normalImage() const { return normalFile_; }
  const std::string& pressedImage() const { return pressedFile_; }
  const std::string& disabledImage() const { return disabledFile_; }
  // The image being shown; non-owning, null when there is none.
  Texture* shownTexture() const;

  // The title is drawn centred once it has a font; a font that cannot be loaded leaves the
  // button without a visible title (false), its text kept.
  void setTitleText(const std::string& text);
  const std::string& titleText() const { return titleText_; }
  bool setTitleFont(const std::string& fontFile, float fontSize);
  void setTitleColor(Color4B color);
  Color4B titleColor() const { return titleColor_; }
  // Non-owning; null while the title has no usable font.
  Label* titleLabel() const { return title_.get(); }

  void setContentSize(Size size) override;

 protected:
  Button() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;
  void onHighlightChanged() override { refreshImage(); }
  void onEnabledChanged() override { refreshImage(); }

 private:
  void refreshImage();
  void placeTitle();

  RefPtr<Sprite> image_;
  RefPtr<Texture> normal_;
  RefPtr<Texture> pressed_;
  RefPtr<Texture> disabled_;
  std::string normalFile_;
  std::string pressedFile_;
  std::string disabledFile_;

  RefPtr<Label> title_;
  std::string titleText_;
  std::string titleFont_;
  float titleSize_ = 0;
  Color4B titleColor_;
};

}  // namespace engine
