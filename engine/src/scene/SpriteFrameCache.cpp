/*
 * Keeps sprite frames by name for the whole program, filled from atlas files or one at a time.
 * Adding a name again replaces its frame.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/scene/AtlasFile.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::shared() {
  static auto* cache = new SpriteFrameCache;
  return *cache;
}

bool SpriteFrameCache::addSpriteFrames(const std::string& atlasFile) {
  const std::optional<AtlasFile> atlas = AtlasFile::read(atlasFile);
  // The atlas is read completely before anything is stored, so a faulty file changes nothing here.
  if (!atlas) return false;
  for (const auto& [name, frame] : atlas->frames()) frames_[name] = frame;
  return true;
}

bool SpriteFrameCache::addSpriteFrame(const std::string& name, const RefPtr<SpriteFrame>& frame) {
  if (!frame) return false;
  frames_[name] = frame;
  return true;
}

// The pointer carries no reference; a caller that keeps the frame must take its own.
SpriteFrame* SpriteFrameCache::spriteFrame(const std::string& name) const {
  const auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.get();
}

}  // namespace engine
