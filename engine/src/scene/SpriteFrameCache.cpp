#include "engine/scene/SpriteFrameCache.h"

#include <tinyxml2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "atlas";

// The image path as the atlas names it, taken from the atlas file's folder.
std::string besideAtlas(const std::string& atlasFile, const std::string& image) {
  if (!image.empty() && image.front() == '/') return image;
  const size_t slash = atlasFile.rfind('/');
  return slash == std::string::npos ? image : atlasFile.substr(0, slash + 1) + image;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
  static auto* cache = new SpriteFrameCache;
  return *cache;
}

bool SpriteFrameCache::addSpriteFrames(const std::string& atlasFile) {
  const auto text = FileReader::shared().readText(atlasFile);
  if (!text) {
    logDebug(kTag, "no atlas file '%s'", atlasFile.c_str());
    return false;
  }
  tinyxml2::XMLDocument document;
  if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
    logDebug(kTag, "%s:%d: %s", atlasFile.c_str(), document.ErrorLineNum(), document.ErrorStr());
    return false;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  const char* image =
      root && std::string(root->Name()) == "atlas" ? root->Attribute("image") : nullptr;
  if (!image) {
    logDebug(kTag, "%s: the root must be <atlas image=\"...\">", atlasFile.c_str());
    return false;
  }
  const RefPtr<Texture> texture = TextureCache::shared().add(besideAtlas(atlasFile, image));
  if (!texture) {
    logDebug(kTag, "%s: cannot load its image '%s'", atlasFile.c_str(), image);
    return false;
  }
  std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> found;
  for (const tinyxml2::XMLElement* region = root->FirstChildElement("region"); region;
       region = region->NextSiblingElement("region")) {
    const char* name = region->Attribute("name");
    int x = -1, y = -1, width = 0, height = 0;
    const bool complete = name && *name && region->QueryIntAttribute("x", &x) == 0 &&
                          region->QueryIntAttribute("y", &y) == 0 &&
                          region->QueryIntAttribute("width", &width) == 0 &&
                          region->QueryIntAttribute("height", &height) == 0;
    RefPtr<SpriteFrame> frame =
        complete ? SpriteFrame::create(texture,
                                       Rect(static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(width), static_cast<float>(height)))
                 : nullptr;
    if (!frame) {
      logDebug(kTag, "%s:%d: a region needs a name and x, y, width, height inside the image",
               atlasFile.c_str(), region->GetLineNum());
      return false;
    }
    for (const auto& earlier : found) {
      if (earlier.first == name) {
        logDebug(kTag, "%s:%d: a second region '%s'", atlasFile.c_str(), region->GetLineNum(),
                 name);
        return false;
      }
    }
    found.emplace_back(name, std::move(frame));
  }
  for (auto& [name, frame] : found) frames_[name] = std::move(frame);
  return true;
}

bool SpriteFrameCache::addSpriteFrame(const std::string& name, const RefPtr<SpriteFrame>& frame) {
  if (!frame) return false;
  frames_[name] = frame;
  return true;
}

SpriteFrame* SpriteFrameCache::spriteFrame(const std::string& name) const {
  const auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.get();
}

}  // namespace engine
