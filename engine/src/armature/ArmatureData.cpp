/*
 * Does the lookups and the pose arithmetic on loaded skeletons: a track is sampled at a frame, and
 * movedBy() then combines the result with the bone's rest transform.
 */
#include "armature/ArmatureData.h"

#include <algorithm>

namespace engine::armature {
namespace {

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

template <typename T>
const T* findByName(const std::vector<T>& items, const std::string& name) {
  const auto found =
      std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

// Rotation is blended as a plain number, not along the shorter arc: half way from 350 to 10 is
// 180.
BoneTransform BoneTransform::lerp(const BoneTransform& a, const BoneTransform& b, float t) {
  return {mix(a.x, b.x, t),           mix(a.y, b.y, t),           mix(a.rotation, b.rotation, t),
          mix(a.scaleX, b.scaleX, t), mix(a.scaleY, b.scaleY, t), mix(a.alpha, b.alpha, t)};
}

BoneTransform BoneTransform::movedBy(const BoneTransform& key) const {
  return {x + key.x,           y + key.y,           rotation + key.rotation,
          scaleX * key.scaleX, scaleY * key.scaleY, key.alpha};
}

BoneTransform BoneTrack::sample(float frame) const {
  if (frame <= keys.front().frame) return keys.front().value;
  if (frame >= keys.back().frame) return keys.back().value;
  // Past the two guards a key lies on each side, so next is neither begin nor end. For keys at 0,
  // 10 and 20, frame 15 finds 20 and gives t = 0.5; strictly increasing frames keep the divisor
  // above 0.
  const auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](float f, const Keyframe& key) { return f < key.frame; });
  const Keyframe& before = *(next - 1);
  const float t = (frame - before.frame) / (next->frame - before.frame);
  return BoneTransform::lerp(before.value, next->value, t);
}

const AnimationData* ArmatureData::animation(const std::string& animationName) const {
  return findByName(animations, animationName);
}

const ArmatureData* SkeletonSet::armature(const std::string& armatureName) const {
  return findByName(armatures, armatureName);
}

}  // namespace engine::armature
