// armature: reads a texture-atlas file (an image and its named regions) into sprite frames
// that belong to one skeleton, apart from the shared sprite-frame cache where region names of
// different skeletons would collide.
#pragma once

#include <optional>
#include <string>

#include "armature/ArmatureData.h"
#include "armature/XmlInput.h"

namespace engine::armature {

class AtlasReader {
 public:
  static constexpr size_t kMaxRegions = 4096;

  // The atlas with its texture; nullopt (with the reason logged) when the file is missing or
  // malformed, the image cannot be loaded, or a region leaves the image. The image path is taken
  // relative to the atlas file's folder. Elements other than regions are skipped, as the
  // sprite-frame cache skips them in the same format.
  static std::optional<TextureAtlas> read(const std::string& file);

 private:
  bool readRegion(const tinyxml2::XMLElement& element, AtlasRegion& region);

  XmlInput in_;
  RefPtr<Texture> texture_;
};

}  // namespace engine::armature
