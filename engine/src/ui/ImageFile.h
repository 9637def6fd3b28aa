// ui: how widgets fetch their images: through the texture cache, with a missing file logged and
// answered with null so that the widget stays usable without its picture.
#pragma once

#include <string>

#include "engine/scene/Texture.h"

namespace engine::ui {

// Null for an empty name (no image wanted) or an image that cannot be loaded.
RefPtr<Texture> loadImage(const std::string& file);

}  // namespace engine::ui
