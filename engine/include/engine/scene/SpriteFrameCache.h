// scene: SpriteFrameCache, sprite frames by name, loaded from atlas files (docs/formats.md) or
// added one by one.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/scene/SpriteFrame.h"

namespace engine {

// Main thread only.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();

  // Reads an atlas file with AtlasFile::read() and adds its regions under their names. All or
  // nothing: false (and nothing added) when the reading fails.
  bool addSpriteFrames(const std::string& atlasFile);
  // Replaces what the name held; a null frame is refused.
  bool addSpriteFrame(const std::string& name, const RefPtr<SpriteFrame>& frame);
  // Non-owning; null when no frame has that name.
  SpriteFrame* spriteFrame(const std::string& name) const;
  void removeSpriteFrame(const std::string& name) { frames_.erase(name); }
  void removeAll() { frames_.clear(); }

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
