/*
 * Reads an XML atlas into named sprite frames cut from one image. The image is loaded first
 * because readRegion() builds its frames on texture_. The first error ends the read with no atlas
 * at all, so callers do not get a partly filled one.
 */
#include "armature/AtlasReader.h"

#include "engine/scene/TextureCache.h"

namespace engine::armature {
namespace {

// Image paths count from the atlas file's folder unless they are absolute: 'ui/hero.xml' with
// 'hero.png' gives 'ui/hero.png'. An atlas path without a slash leaves the image path as it is.
std::string besideAtlas(const std::string& atlasFile, const std::string& image) {
  if (image.front() == '/') return image;
  const size_t slash = atlasFile.rfind('/');
  return slash == std::string::npos ? image : atlasFile.substr(0, slash + 1) + image;
}

}  // namespace

std::optional<TextureAtlas> AtlasReader::read(const std::string& file) {
  AtlasReader reader;
  XmlInput& in = reader.in_;
  if (!in.open(file)) return std::nullopt;
  const tinyxml2::XMLElement* root = in.root("atlas");
  if (!root) return std::nullopt;
  std::string image;
  if (!in.name(*root, "image", image, true)) return std::nullopt;
  const std::string imagePath = besideAtlas(file, image);
  reader.texture_ = TextureCache::shared().add(imagePath);
  if (!reader.texture_) {
    in.fail(root, "the image '" + imagePath + "' cannot be loaded");
    return std::nullopt;
  }
  TextureAtlas atlas;
  for (const auto* child = root->FirstChildElement("region"); child;
       child = child->NextSiblingElement("region")) {
    // Tested before the next region is added, so exactly kMaxRegions regions are still accepted.
    if (atlas.regions.size() == kMaxRegions) {
      in.fail(child, "too many regions");
      return std::nullopt;
    }
    AtlasRegion region;
    if (!reader.readRegion(*child, region)) return std::nullopt;
    // Regions are looked up by name, so a repeated name would make the lookup ambiguous.
    if (atlas.region(region.name)) {
      in.fail(child, "a second region '" + region.name + "'");
      return std::nullopt;
    }
    atlas.regions.push_back(std::move(region));
  }
  return atlas;
}

bool AtlasReader::readRegion(const tinyxml2::XMLElement& element, AtlasRegion& region) {
  int x = -1, y = -1, width = 0, height = 0;
  if (!in_.name(element, "name", region.name, true) || !in_.requiredInt(element, "x", x) ||
      !in_.requiredInt(element, "y", y) || !in_.requiredInt(element, "width", width) ||
      !in_.requiredInt(element, "height", height)) {
    return false;
  }
  region.frame =
      SpriteFrame::create(texture_, Rect(static_cast<float>(x), static_cast<float>(y),
                                         static_cast<float>(width), static_cast<float>(height)));
  // A null frame is the sign of a bad rectangle, so the four numbers get no range check of their
  // own above.
  if (!region.frame) return in_.fail(&element, "the region must be non-empty and inside the image");
  return true;
}

}  // namespace engine::armature
