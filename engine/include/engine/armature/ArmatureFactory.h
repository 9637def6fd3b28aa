// armature: ArmatureFactory, the process-wide store of loaded skeletons and texture atlases,
// and the builder of armature nodes from them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"

namespace engine {

namespace armature {
struct SkeletonSet;
}  // namespace armature

// Main thread only: loading goes through FileReader::shared() and TextureCache::shared().
class ArmatureFactory {
 public:
  static ArmatureFactory& shared();

  // Reads a skeleton file and its texture-atlas file and keeps them under `name`. False, with
  // nothing kept and the reason logged, when either file is missing or malformed, the atlas
  // image cannot be loaded, or a bone shows a region the atlas lacks. A name already loaded is
  // not read again and gives true.
  [[nodiscard]] bool loadData(const std::string& name, const std::string& skeletonFile,
                              const std::string& atlasFile);
  bool hasData(const std::string& name) const;
  // Built armatures keep their data; only later builds lose it.
  void removeData(const std::string& name);
  void removeAllData();

  // A new armature node of the armature called `armatureName`, looked up in the data loaded
  // under `dataName`, or in every data set in load order when `dataName` is empty. Null when
  // there is none.
  RefPtr<Armature> build(const std::string& armatureName, const std::string& dataName = {}) const;

 private:
  ArmatureFactory() = default;

  std::vector<std::pair<std::string, std::shared_ptr<const armature::SkeletonSet>>> sets_;
};

}  // namespace engine
