// ui: how widgets fetch and show their images: through the texture cache, with a missing file
// logged and answered with null so that the widget stays usable without its picture.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"

namespace engine::ui {

// Null for an empty name (no image wanted) or an image that cannot be loaded.
RefPtr<Texture> loadImage(const std::string& file);

// The sprite a widget shows its image with, added under its other children and drawn from the
// widget's bottom-left corner; null when it cannot be made.
RefPtr<Sprite> addImageSprite(Node& widget);

}  // namespace engine::ui
