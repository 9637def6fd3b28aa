// scene: AtlasFile, the reader of texture-atlas files (docs/formats.md): one image and its named
// regions as sprite frames, held by the reader's caller rather than by the shared cache.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/scene/SpriteFrame.h"

namespace engine {

class AtlasFile {
 public:
  static constexpr size_t kMaxRegions = 4096;

  // Reads the file through FileReader::shared(); the image comes from the TextureCache, named
  // relative to the atlas file's folder (or absolute). All or nothing: nullopt for a missing
  // file, bad XML, a root other than <atlas image="...">, an image that cannot be loaded, a
  // region without a name or with a rectangle outside the image, a second region of one name or
  // more than kMaxRegions regions, with the reason logged under the tag "atlas".
  static std::optional<AtlasFile> read(const std::string& file);

  // An atlas of no regions.
  AtlasFile() = default;

  const std::unordered_map<std::string, RefPtr<SpriteFrame>>& frames() const { return frames_; }
  // Shared with the atlas; null when no region has that name.
  RefPtr<SpriteFrame> frame(const std::string& name) const;

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
