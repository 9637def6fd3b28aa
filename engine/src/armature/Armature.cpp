/*
 * Builds a tree of bone nodes, with a sprite on each bone that names a region, and moves it
 * through keyframed animations. play() picks the tracks and starts a clock; update() advances the
 * clock, marks or applies the pose, then reports frame events and completion. The pose is computed
 * lazily: applyPose() derives it from the clock, the tracks and the fade, so pending changes must
 * be settled before any of these is replaced. bones_, pose_, tracks_ and the data's bone list
 * share one index.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>

#include "armature/AnimationClock.h"
#include "armature/ArmatureData.h"
#include "engine/core/Core.h"
#include "engine/scene/Sprite.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

using armature::AnimationClock;
using armature::AnimationData;
using armature::BoneData;
using armature::BoneTransform;

RefPtr<Armature> Armature::create(std::shared_ptr<const armature::SkeletonSet> set,
                                  const armature::ArmatureData& data) {
  return initOrNull(new Armature(std::move(set), data));
}

Armature::Armature(std::shared_ptr<const armature::SkeletonSet> set,
                   const armature::ArmatureData& data)
    : set_(std::move(set)), data_(data) {}

Armature::~Armature() = default;

bool Armature::init() {
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  bones_.reserve(data_.bones.size());
  for (const BoneData& boneData : data_.bones) {
    RefPtr<Node> bone = Node::create();
    bone->setName(boneData.name);
    // The sprite is a child of the bone node, so the alpha that applyPose() sets on the bone
    // reaches it only by cascading.
    bone->setCascadeColorEnabled(true);
    bone->setCascadeOpacityEnabled(true);
    // Parents come before their children in the data, so bones_ already holds the parent here.
    Node* parent = boneData.parent < 0 ? static_cast<Node*>(this) : bones_[boneData.parent].get();
    parent->addChild(bone, boneData.z);
    if (!boneData.region.empty()) {
      // The factory checked that the region exists.
      RefPtr<Sprite> display = Sprite::createWithSpriteFrame(set_->atlas.frame(boneData.region));
      if (!display) return false;
      display->setAnchorPoint(boneData.pivot);
      bone->addChild(display, 0);
    }
    bones_.push_back(std::move(bone));
    pose_.push_back(boneData.rest);
  }
  tracks_.assign(bones_.size(), nullptr);
  applyPose();
  return true;
}

// An unknown name or negative `times` returns false and leaves the current animation running; 0
// repeats forever.
bool Armature::play(const std::string& animationName, int times, float fadeInSeconds) {
  const AnimationData* animation = data_.animation(animationName);
  if (!animation || times < 0) return false;
  // Must precede the new clock and tracks: a pose still pending belongs to the old ones, and
  // fadeFrom_ is copied from it below.
  settlePose();
  clock_ = std::make_unique<AnimationClock>(*animation, times);
  currentAnimation_ = animationName;
  ++playSerial_;
  // Bones without a track in the new animation go to their rest transform instead of following the
  // old track.
  std::fill(tracks_.begin(), tracks_.end(), nullptr);
  for (const armature::BoneTrack& track : animation->tracks) tracks_[track.bone] = &track;
  fadeFrom_ = pose_;
  fadeSeconds_ = std::max(0.0f, fadeInSeconds);
  fadeElapsed_ = 0;
  applyPose();
  return true;
}

bool Armature::hasAnimation(const std::string& animationName) const {
  return data_.animation(animationName) != nullptr;
}

bool Armature::isPlaying() const {
  return clock_ && !clock_->isFinished();
}

double Armature::currentFrame() const {
  return clock_ ? clock_->frame() : 0;
}

void Armature::setSpeedScale(float scale) {
  // Zero, negative and NaN scales all give 0, which halts both the clock and a fade.
  speedScale_ = scale > 0 ? scale : 0;
}

const std::string& Armature::armatureName() const {
  return data_.name;
}

Node* Armature::bone(const std::string& boneName) const {
  // The caller may read the node at any time, so from here on update() poses at once instead of
  // waiting for visit().
  posedEachUpdate_ = true;
  settlePose();
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (data_.bones[i].name == boneName) return bones_[i].get();
  }
  return nullptr;
}

Armature::ListenerId Armature::addFrameEventListener(FrameEventListener listener) {
  const ListenerId id = nextListenerId_++;
  frameEventListeners_.add(id, std::move(listener));
  return id;
}

Armature::ListenerId Armature::addCompleteListener(CompleteListener listener) {
  const ListenerId id = nextListenerId_++;
  completeListeners_.add(id, std::move(listener));
  return id;
}

bool Armature::removeListener(ListenerId id) {
  // Both lists draw ids from one counter, so an id matches at most one of them.
  return frameEventListeners_.remove(id) || completeListeners_.remove(id);
}

void Armature::onEnter() {
  Node::onEnter();
  // Removal with cleanup drops the update; an armature that comes back plays on.
  if (!Core::instance().scheduler().hasUpdate(this)) scheduleUpdate();
}

void Armature::update(float dt) {
  // A completed animation holds its last pose, though a fade under way still ends.
  if (!clock_) return;
  const float scaled = dt * speedScale_;
  fadeElapsed_ += scaled;
  // For example, dt 0.5 at scale 2 and 24 frames per second advances 24 frames.
  const AnimationClock::Passed passed =
      clock_->advance(static_cast<double>(scaled) * clock_->animation()->frameRate);
  if (posedEachUpdate_) {
    applyPose();
  } else {
    poseDirty_ = true;
  }
  // A listener that starts another animation ends this one's reports.
  const uint64_t serial = playSerial_;
  for (const armature::FrameEvent* event : passed.events) {
    frameEventListeners_.dispatch(*this, event->bone, event->name);
    if (playSerial_ != serial) return;
  }
  if (passed.completed) {
    // A copy, since a listener may call play(), which overwrites currentAnimation_ during the
    // dispatch.
    const std::string finished = currentAnimation_;
    completeListeners_.dispatch(*this, finished);
  }
}

void Armature::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  settlePose();
  Node::visit(renderer, parentWorld);
}

void Armature::applyPose() const {
  poseDirty_ = false;
  const double frame = currentFrame();
  // 0.05 s into a 0.2 s fade gives 0.25, a quarter of the way to the new pose; no fade gives 1 at
  // once.
  const float fade = fadeSeconds_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeSeconds_) : 1.0f;
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneTransform& rest = data_.bones[i].rest;
    BoneTransform target =
        tracks_[i] ? rest.movedBy(tracks_[i]->sample(static_cast<float>(frame))) : rest;
    // The blend is linear in rotation too: 350 to 10 degrees turns back through 180, not across 0.
    if (fade < 1 && i < fadeFrom_.size()) target = BoneTransform::lerp(fadeFrom_[i], target, fade);
    pose_[i] = target;
    Node& bone = *bones_[i];
    bone.setPosition(target.x, target.y);
    bone.setRotation(target.rotation);
    bone.setScaleX(target.scaleX);
    bone.setScaleY(target.scaleY);
    // Clamped before the cast, as a value outside 0..255 would not fit the byte; alpha 0.5 becomes
    // 128.
    bone.setOpacity(
        static_cast<uint8_t>(std::lround(std::clamp(target.alpha, 0.0f, 1.0f) * 255.0f)));
  }
}

}  // namespace engine
