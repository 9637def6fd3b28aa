// armature: reads a skeleton file (armatures of bones, their animations and frame events) and
// checks it whole, so that a built armature never meets a dangling reference.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "armature/ArmatureData.h"
#include "armature/XmlInput.h"

namespace engine::armature {

class SkeletonReader {
 public:
  static constexpr size_t kMaxArmatures = 64;
  static constexpr size_t kMaxBones = 256;
  static constexpr size_t kMaxAnimations = 128;
  static constexpr size_t kMaxKeys = 4096;
  static constexpr size_t kMaxEvents = 1024;
  static constexpr float kMaxDuration = 100000;
  static constexpr float kMaxFrameRate = 1000;

  // The armatures of the file, in file order; nullopt (with the reason logged) when the file is
  // missing, malformed or breaks a rule of the format.
  static std::optional<std::vector<ArmatureData>> read(const std::string& file);

 private:
  struct BoneEntry {
    BoneData bone;
    std::string parentName;
    const tinyxml2::XMLElement* element;
  };

  bool readArmature(const tinyxml2::XMLElement& element, ArmatureData& armature);
  bool readBone(const tinyxml2::XMLElement& element, BoneEntry& entry);
  bool orderBones(std::vector<BoneEntry>& entries, ArmatureData& armature);
  bool readAnimation(const tinyxml2::XMLElement& element, AnimationData& animation);
  bool readTrack(const tinyxml2::XMLElement& element, const AnimationData& animation,
                 BoneTrack& track);
  bool readEvent(const tinyxml2::XMLElement& element, const AnimationData& animation,
                 FrameEvent& event);
  bool readTransform(const tinyxml2::XMLElement& element, BoneTransform& transform);

  XmlInput in_;
  std::unordered_map<std::string, int> boneIndex_;  // of the armature being read
};

}  // namespace engine::armature
