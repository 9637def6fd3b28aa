// armature: the loaded form of skeletons and texture atlases, shared read-only by the armatures
// built from them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/AtlasFile.h"

namespace engine::armature {

// A bone's local transform; rotation in degrees clockwise, alpha in 0..1.
struct BoneTransform {
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
  float alpha = 1;

  // Straight-line blend: t = 0 gives a, t = 1 gives b.
  static BoneTransform lerp(const BoneTransform& a, const BoneTransform& b, float t);
  // A rest transform moved by an animation key: offsets add, scales multiply, alpha replaces.
  BoneTransform movedBy(const BoneTransform& key) const;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index into ArmatureData::bones, always lower than the bone's own
  BoneTransform rest;
  int z = 0;           // drawing order among the parent's children
  std::string region;  // atlas region shown by the bone; empty for none
  Vec2 pivot{0.5f, 0.5f};
};

struct Keyframe {
  float frame = 0;
  BoneTransform value;  // relative to the bone's rest transform
};

struct BoneTrack {
  int bone = 0;
  std::vector<Keyframe> keys;  // frames strictly increasing, at least one

  // Linear between neighbouring keys; held before the first and after the last.
  BoneTransform sample(float frame) const;
};

struct FrameEvent {
  float frame = 0;
  std::string bone;  // empty for an event of the animation itself
  std::string name;
};

struct AnimationData {
  std::string name;
  float duration = 1;  // frames, positive
  float frameRate = 24;
  std::vector<BoneTrack> tracks;
  std::vector<FrameEvent> events;  // by frame, ties in file order
};

struct ArmatureData {
  std::string name;
  std::vector<BoneData> bones;  // parents before children
  std::vector<AnimationData> animations;

  // Non-owning; null when absent.
  const AnimationData* animation(const std::string& animationName) const;
};

// What one loadData() call produced.
struct SkeletonSet {
  std::vector<ArmatureData> armatures;
  // Apart from the shared sprite-frame cache, where region names of skeletons would collide.
  AtlasFile atlas;

  const ArmatureData* armature(const std::string& armatureName) const;
};

}  // namespace engine::armature
