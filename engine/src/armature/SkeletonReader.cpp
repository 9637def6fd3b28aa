/*
 * Turns a skeleton XML file into ArmatureData values and refuses the whole file at the first rule
 * it breaks. read() walks the armature elements; for each, readArmature() collects the bones, has
 * orderBones() sort them parents first, and only then reads the animations. orderBones() also
 * fills boneIndex_, the name-to-index map that readTrack() and readEvent() check bone names
 * against, so it must succeed before either runs. The helpers fill an object passed by reference
 * and return false once the reason is logged; callers then drop the half-filled object.
 */
#include "armature/SkeletonReader.h"

#include <algorithm>

namespace engine::armature {
namespace {

bool named(const tinyxml2::XMLElement& element, const char* name) {
  return std::string(element.Name()) == name;
}

// A linear search, cheap enough because the lists it serves are capped at kMaxArmatures and
// kMaxAnimations.
template <typename T>
bool hasName(const std::vector<T>& items, const std::string& name) {
  return std::any_of(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
}

}  // namespace

std::optional<std::vector<ArmatureData>> SkeletonReader::read(const std::string& file) {
  // A reader per call, so no document or bone index carries over between files. The results hold
  // strings and numbers of their own and outlive the XML document that dies with the reader.
  SkeletonReader reader;
  if (!reader.in_.open(file)) return std::nullopt;
  const tinyxml2::XMLElement* root = reader.in_.root("skeleton");
  if (!root) return std::nullopt;
  std::vector<ArmatureData> armatures;
  for (const auto* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (!named(*child, "armature")) {
      reader.in_.fail(child, "unknown element <" + std::string(child->Name()) + ">");
      return std::nullopt;
    }
    // Tested before the element is parsed: the 64th armature is accepted and the 65th is refused
    // unread. The other limits work the same way.
    if (armatures.size() == kMaxArmatures) {
      reader.in_.fail(child, "too many armatures");
      return std::nullopt;
    }
    ArmatureData armature;
    if (!reader.readArmature(*child, armature)) return std::nullopt;
    // The name is known only after the element has been read, so the duplicate check comes here,
    // before the move empties armature.
    if (hasName(armatures, armature.name)) {
      reader.in_.fail(child, "a second armature '" + armature.name + "'");
      return std::nullopt;
    }
    armatures.push_back(std::move(armature));
  }
  if (armatures.empty()) {
    reader.in_.fail(root, "no armature");
    return std::nullopt;
  }
  return armatures;
}

bool SkeletonReader::readArmature(const tinyxml2::XMLElement& element, ArmatureData& armature) {
  if (!in_.name(element, "name", armature.name, true)) return false;
  // Bones first, whatever the order in the file: animations refer to them.
  std::vector<BoneEntry> entries;
  for (const auto* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // Animations wait for the second loop. Since this loop refuses every other unknown element,
    // the second one can go from animation to animation without checking what lies between.
    if (named(*child, "animation")) continue;
    if (!named(*child, "bone")) {
      return in_.fail(child, "unknown element <" + std::string(child->Name()) + ">");
    }
    if (entries.size() == kMaxBones) return in_.fail(child, "too many bones");
    BoneEntry entry{{}, {}, child};
    if (!readBone(*child, entry)) return false;
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return in_.fail(&element, "an armature without bones");
  // Must precede the animation loop: it gives the bones their final indices, which the tracks
  // store.
  if (!orderBones(entries, armature)) return false;

  for (const auto* child = element.FirstChildElement("animation"); child;
       child = child->NextSiblingElement("animation")) {
    if (armature.animations.size() == kMaxAnimations) {
      return in_.fail(child, "too many animations");
    }
    AnimationData animation;
    if (!readAnimation(*child, animation)) return false;
    if (hasName(armature.animations, animation.name)) {
      return in_.fail(child, "a second animation '" + animation.name + "'");
    }
    armature.animations.push_back(std::move(animation));
  }
  return true;
}

bool SkeletonReader::readBone(const tinyxml2::XMLElement& element, BoneEntry& entry) {
  BoneData& bone = entry.bone;
  // Reads stop at the first failure, so one bad attribute gives one log line. An absent parent
  // leaves parentName empty, which orderBones() takes as a root bone.
  if (!in_.name(element, "name", bone.name, true) ||
      !in_.name(element, "parent", entry.parentName, false) || !readTransform(element, bone.rest) ||
      !in_.optionalInt(element, "z", bone.z)) {
    return false;
  }
  const tinyxml2::XMLElement* display = element.FirstChildElement();
  // A bone without a display is valid and keeps an empty region; it can still carry child bones.
  if (!display) return true;
  if (!named(*display, "display") || display->NextSiblingElement()) {
    return in_.fail(display, "a bone holds one <display> and nothing else");
  }
  return in_.name(*display, "region", bone.region, true) &&
         in_.optionalFloat(*display, "pivotX", bone.pivot.x) &&
         in_.optionalFloat(*display, "pivotY", bone.pivot.y);
}

// Appends the bones to the armature so that each parent has a lower index than its children. With
// hand (parent arm), arm (parent body) and body in file order, the first walk gathers hand, arm,
// body; placing them in reverse gives body index 0 and parent -1, arm index 1 and parent 0, hand
// index 2 and parent 1. The later starts find their bones already placed and do nothing.
bool SkeletonReader::orderBones(std::vector<BoneEntry>& entries, ArmatureData& armature) {
  std::unordered_map<std::string, size_t> byName;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Names must be unique before the walk, as parents are looked up by name alone.
    if (!byName.emplace(entries[i].bone.name, i).second) {
      return in_.fail(entries[i].element, "a second bone '" + entries[i].bone.name + "'");
    }
  }
  // Place each bone after its parent chain; a chain that comes back to a bone being placed is a
  // cycle. The depth of any chain is bounded by the bone count, so the walk ends.
  enum class Mark { None, Placing, Placed };
  std::vector<Mark> marks(entries.size(), Mark::None);
  // The map still holds the bones of the previous armature in the file; left there, a track could
  // name one of them and pass.
  boneIndex_.clear();
  for (size_t start = 0; start < entries.size(); ++start) {
    std::vector<size_t> chain;
    // The walk goes up until it meets a root or a bone placed by an earlier start, whose index is
    // already in boneIndex_.
    for (size_t at = start; marks[at] == Mark::None;) {
      marks[at] = Mark::Placing;
      chain.push_back(at);
      const std::string& parent = entries[at].parentName;
      if (parent.empty()) break;
      const auto found = byName.find(parent);
      if (found == byName.end()) {
        return in_.fail(entries[at].element, "the parent bone '" + parent + "' does not exist");
      }
      // Tested before stepping to the parent, since the loop condition would otherwise end the
      // walk quietly. A bone that names itself is caught too, being marked Placing already. For a
      // with parent b and b with parent a, the walk from a reports b, the bone that closes the
      // loop.
      if (marks[found->second] == Mark::Placing) {
        return in_.fail(entries[at].element, "bone '" + entries[at].bone.name + "' is in a cycle");
      }
      at = found->second;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      BoneEntry& entry = entries[*it];
      // at() finds the parent: it was placed either by an earlier start or by the previous step of
      // this reversed loop.
      entry.bone.parent = entry.parentName.empty() ? -1 : boneIndex_.at(entry.parentName);
      // The size before the push is the index the bone is about to get.
      boneIndex_[entry.bone.name] = static_cast<int>(armature.bones.size());
      armature.bones.push_back(entry.bone);
      marks[*it] = Mark::Placed;
    }
  }
  return true;
}

bool SkeletonReader::readAnimation(const tinyxml2::XMLElement& element, AnimationData& animation) {
  if (!in_.name(element, "name", animation.name, true) ||
      !in_.requiredFloat(element, "duration", animation.duration) ||
      !in_.optionalFloat(element, "frameRate", animation.frameRate)) {
    return false;
  }
  // The duration has to be valid before the children are read, because keys and events are checked
  // against it. NaN, which would slip through both comparisons, has been refused by the float
  // reader.
  if (animation.duration <= 0 || animation.duration > kMaxDuration) {
    return in_.fail(&element, "the duration must be above 0 and at most 100000 frames");
  }
  // Applies to the default as well when the attribute is absent.
  if (animation.frameRate <= 0 || animation.frameRate > kMaxFrameRate) {
    return in_.fail(&element, "the frame rate must be above 0 and at most 1000");
  }
  for (const auto* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (named(*child, "track")) {
      BoneTrack track;
      if (!readTrack(*child, animation, track)) return false;
      // Tracks need no limit of their own: readTrack() allows one for each bone, and bones are
      // capped.
      animation.tracks.push_back(std::move(track));
    } else if (named(*child, "event")) {
      if (animation.events.size() == kMaxEvents) return in_.fail(child, "too many events");
      FrameEvent event;
      if (!readEvent(*child, animation, event)) return false;
      animation.events.push_back(std::move(event));
    } else {
      return in_.fail(child, "unknown element <" + std::string(child->Name()) + ">");
    }
  }
  // Events may stand in any order in the file. The stable sort keeps file order among those on the
  // same frame: a at 5, b at 2, c at 5 become b, a, c.
  std::stable_sort(animation.events.begin(), animation.events.end(),
                   [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
  return true;
}

bool SkeletonReader::readTrack(const tinyxml2::XMLElement& element, const AnimationData& animation,
                               BoneTrack& track) {
  std::string boneName;
  if (!in_.name(element, "bone", boneName, true)) return false;
  const auto bone = boneIndex_.find(boneName);
  if (bone == boneIndex_.end()) {
    return in_.fail(&element, "the bone '" + boneName + "' does not exist");
  }
  track.bone = bone->second;
  // The track being read is not in the animation yet, so it cannot match itself.
  const bool repeated =
      std::any_of(animation.tracks.begin(), animation.tracks.end(),
                  [&](const BoneTrack& other) { return other.bone == track.bone; });
  if (repeated) return in_.fail(&element, "a second track for bone '" + boneName + "'");
  for (const auto* key = element.FirstChildElement(); key; key = key->NextSiblingElement()) {
    if (!named(*key, "key")) {
      return in_.fail(key, "unknown element <" + std::string(key->Name()) + ">");
    }
    if (track.keys.size() == kMaxKeys) return in_.fail(key, "too many keys");
    // A fresh Keyframe for each key: an attribute left out takes the default, not the value of the
    // key before.
    Keyframe frame;
    if (!in_.requiredFloat(*key, "frame", frame.frame) || !readTransform(*key, frame.value) ||
        !in_.optionalFloat(*key, "alpha", frame.value.alpha)) {
      return false;
    }
    // Both ends count as inside, so a key may sit exactly on the duration.
    if (frame.frame < 0 || frame.frame > animation.duration) {
      return in_.fail(key, "the key lies outside the animation");
    }
    // Strictly increasing, so neighbouring keys are never zero frames apart: 0, 5, 5 fails at the
    // third key. Unlike events, keys are not sorted here.
    if (!track.keys.empty() && frame.frame <= track.keys.back().frame) {
      return in_.fail(key, "keys must come in increasing frame order");
    }
    if (frame.value.alpha < 0 || frame.value.alpha > 1) {
      return in_.fail(key, "alpha must lie in 0..1");
    }
    track.keys.push_back(frame);
  }
  if (track.keys.empty()) return in_.fail(&element, "a track without keys");
  return true;
}

bool SkeletonReader::readEvent(const tinyxml2::XMLElement& element, const AnimationData& animation,
                               FrameEvent& event) {
  if (!in_.requiredFloat(element, "frame", event.frame) ||
      !in_.name(element, "name", event.name, true) ||
      !in_.name(element, "bone", event.bone, false)) {
    return false;
  }
  if (event.frame < 0 || event.frame > animation.duration) {
    return in_.fail(&element, "the event lies outside the animation");
  }
  // The bone is optional for an event. When given, it is kept by name, and the index serves only
  // to prove that it exists.
  if (!event.bone.empty() && !boneIndex_.count(event.bone)) {
    return in_.fail(&element, "the bone '" + event.bone + "' does not exist");
  }
  return true;
}

// Shared by the rest pose of a bone and the value of a key. Fields read before a failure stay
// written, so the transform is of no use after false.
bool SkeletonReader::readTransform(const tinyxml2::XMLElement& element, BoneTransform& transform) {
  return in_.optionalFloat(element, "x", transform.x) &&
         in_.optionalFloat(element, "y", transform.y) &&
         in_.optionalFloat(element, "rotation", transform.rotation) &&
         in_.optionalFloat(element, "scaleX", transform.scaleX) &&
         in_.optionalFloat(element, "scaleY", transform.scaleY);
}

}  // namespace engine::armature
