/*
 * Keeps loaded skeleton sets under names and builds armatures from them. loadData() stores a set
 * only after the skeletons and the atlas have been read and the bones' regions found in the atlas,
 * so build() works on complete data. Each armature shares ownership of its set and can outlive the
 * entry here.
 */
#include "engine/armature/ArmatureFactory.h"

#include <algorithm>

#include "armature/ArmatureData.h"
#include "armature/SkeletonReader.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The first bone display that names a region missing from the atlas; null when all are there.
const armature::BoneData* missingRegion(const armature::SkeletonSet& set) {
  for (const armature::ArmatureData& armature : set.armatures) {
    for (const armature::BoneData& bone : armature.bones) {
      if (!bone.region.empty() && !set.atlas.frame(bone.region)) return &bone;
    }
  }
  return nullptr;
}

}  // namespace

ArmatureFactory& ArmatureFactory::shared() {
  static ArmatureFactory factory;
  return factory;
}

bool ArmatureFactory::loadData(const std::string& name, const std::string& skeletonFile,
                               const std::string& atlasFile) {
  // A name in use counts as loaded: the files are not read, even if they differ from the earlier
  // ones.
  if (hasData(name)) return true;
  std::optional<std::vector<armature::ArmatureData>> armatures =
      armature::SkeletonReader::read(skeletonFile);
  if (!armatures) return false;
  std::optional<AtlasFile> atlas = AtlasFile::read(atlasFile);
  if (!atlas) return false;
  auto set = std::make_shared<armature::SkeletonSet>();
  set->armatures = std::move(*armatures);
  set->atlas = std::move(*atlas);
  // Checked before the set is stored, so that Armature::init() can ask the atlas for a bone's
  // region without a lookup test of its own.
  if (const armature::BoneData* bone = missingRegion(*set)) {
    logWarning("armature", "%s: bone '%s' shows region '%s', which %s lacks", skeletonFile.c_str(),
               bone->name.c_str(), bone->region.c_str(), atlasFile.c_str());
    return false;
  }
  sets_.emplace_back(name, std::move(set));
  return true;
}

bool ArmatureFactory::hasData(const std::string& name) const {
  return std::any_of(sets_.begin(), sets_.end(),
                     [&](const auto& set) { return set.first == name; });
}

void ArmatureFactory::removeData(const std::string& name) {
  sets_.erase(std::remove_if(sets_.begin(), sets_.end(),
                             [&](const auto& set) { return set.first == name; }),
              sets_.end());
}

void ArmatureFactory::removeAllData() {
  sets_.clear();
}

RefPtr<Armature> ArmatureFactory::build(const std::string& armatureName,
                                        const std::string& dataName) const {
  for (const auto& [name, set] : sets_) {
    // An empty data name searches the sets in the order they were loaded, and the first armature
    // with a matching name wins.
    if (!dataName.empty() && name != dataName) continue;
    if (const armature::ArmatureData* data = set->armature(armatureName)) {
      return Armature::create(set, *data);
    }
  }
  logWarning("armature", "no armature '%s' loaded", armatureName.c_str());
  return nullptr;
}

}  // namespace engine
