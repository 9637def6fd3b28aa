/*
 * Reads a sprite atlas, an XML file that names one image and lists named rectangles inside it.
 * read() loads the text, parses it, gets the image from the shared TextureCache and turns each
 * region into a SpriteFrame on that one texture, stored by name for frame() to find. It is all or
 * nothing: the first problem is logged and ends the read with nullopt, so a caller gets no
 * half-filled atlas.
 */
#include "engine/scene/AtlasFile.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "atlas";

// The image path as the atlas names it, taken from the atlas file's folder.
std::string besideAtlas(const std::string& atlasFile, const std::string& image) {
  // front() needs a non-empty string, which read() makes sure of before it calls. An absolute path
  // is used as it stands.
  if (image.front() == '/') return image;
  const size_t slash = atlasFile.rfind('/');
  // The slash stays in the folder part: "ui/main.xml" with "main.png" gives "ui/main.png".
  return slash == std::string::npos ? image : atlasFile.substr(0, slash + 1) + image;
}

// A frame for a complete region inside the texture; null otherwise.
RefPtr<SpriteFrame> regionFrame(const tinyxml2::XMLElement& region,
                                const RefPtr<Texture>& texture) {
  int x = -1, y = -1, width = 0, height = 0;
  if (region.QueryIntAttribute("x", &x) != tinyxml2::XML_SUCCESS ||
      region.QueryIntAttribute("y", &y) != tinyxml2::XML_SUCCESS ||
      region.QueryIntAttribute("width", &width) != tinyxml2::XML_SUCCESS ||
      region.QueryIntAttribute("height", &height) != tinyxml2::XML_SUCCESS) {
    return nullptr;
  }
  // create() refuses an empty rectangle or one that leaves the texture, so read() sees null for
  // those as well as for missing numbers.
  return SpriteFrame::create(texture, Rect(static_cast<float>(x), static_cast<float>(y),
                                           static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace

std::optional<AtlasFile> AtlasFile::read(const std::string& file) {
  const auto text = FileReader::shared().readText(file);
  if (!text) {
    logError(kTag, "no atlas file '%s'", file.c_str());
    return std::nullopt;
  }
  tinyxml2::XMLDocument document;
  if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
    logError(kTag, "%s:%d: %s", file.c_str(), document.ErrorLineNum(), document.ErrorStr());
    return std::nullopt;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  // Stays null without a root, with a root of another name or without the attribute. The string
  // belongs to document, which must outlive its use.
  const char* image =
      root && std::string(root->Name()) == "atlas" ? root->Attribute("image") : nullptr;
  if (!image || !*image) {
    logError(kTag, "%s: the root must be <atlas image=\"...\">", file.c_str());
    return std::nullopt;
  }
  const RefPtr<Texture> texture = TextureCache::shared().add(besideAtlas(file, image));
  if (!texture) {
    logError(kTag, "%s: cannot load its image '%s'", file.c_str(), image);
    return std::nullopt;
  }
  AtlasFile atlas;
  for (const tinyxml2::XMLElement* region = root->FirstChildElement("region"); region;
       region = region->NextSiblingElement("region")) {
    // Tested before the insert, so a file with exactly kMaxRegions regions is still accepted.
    if (atlas.frames_.size() == kMaxRegions) {
      logError(kTag, "%s:%d: more than %zu regions", file.c_str(), region->GetLineNum(),
               kMaxRegions);
      return std::nullopt;
    }
    const char* name = region->Attribute("name");
    RefPtr<SpriteFrame> frame = name && *name ? regionFrame(*region, texture) : nullptr;
    if (!frame) {
      logError(kTag, "%s:%d: a region needs a name and x, y, width, height inside the image",
               file.c_str(), region->GetLineNum());
      return std::nullopt;
    }
    // emplace() keeps the first entry and returns false when the name is taken.
    if (!atlas.frames_.emplace(name, std::move(frame)).second) {
      logError(kTag, "%s:%d: a second region '%s'", file.c_str(), region->GetLineNum(), name);
      return std::nullopt;
    }
  }
  return atlas;
}

RefPtr<SpriteFrame> AtlasFile::frame(const std::string& name) const {
  const auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second;
}

}  // namespace engine
