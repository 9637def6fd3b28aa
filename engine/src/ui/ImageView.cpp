/*
 * Shows a single picture stretched to the widget's size. Loading one resizes the widget to the
 * picture, and setContentSize() passes later sizes on to the sprite.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"
#include "ui/ImageFile.h"

namespace engine {

RefPtr<ImageView> ImageView::create() {
  return initOrNull(new ImageView);
}

RefPtr<ImageView> ImageView::create(const std::string& imageFile) {
  RefPtr<ImageView> view = create();
  if (view) (void)view->loadTexture(imageFile);
  return view;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  image_ = ui::addImageSprite(*this);
  if (!image_) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool ImageView::loadTexture(const std::string& imageFile) {
  imageFile_ = imageFile;
  RefPtr<Texture> texture = ui::loadImage(imageFile);
  // Set even when null, so that a failed load clears the old picture.
  image_->setTexture(texture);
  if (texture) {
    setContentSize(texture->size());
  } else {
    // Without a picture the view keeps its size and only the sprite needs fitting.
    image_->setContentSize(contentSize());
  }
  return texture || imageFile.empty();
}

Texture* ImageView::texture() const {
  return image_->texture();
}

void ImageView::setContentSize(Size size) {
  Widget::setContentSize(size);
  if (image_) image_->setContentSize(size);
}

void ImageView::copyFrom(const Widget& other) {
  // other must be an ImageView, as the cast is unchecked.
  const auto& source = static_cast<const ImageView&>(other);
  imageFile_ = source.imageFile_;
  image_->setTexture(RefPtr<Texture>(source.texture()));
  Widget::copyFrom(other);
}

}  // namespace engine
