// armature: Armature, a skeleton on the scene: a node whose bones are child nodes posed by the
// animation it plays, and which reports the animation's frame events and completion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ListenerList.h"
#include "engine/scene/Node.h"

namespace engine {

namespace armature {
class AnimationClock;
struct ArmatureData;
struct BoneTrack;
struct BoneTransform;
struct SkeletonSet;
}  // namespace armature

// Built by ArmatureFactory. One animation plays at a time, on the armature's one track (layer 0
// of the unnamed group); playing another replaces it. Time runs only while the node is active:
// paused or off the running scene, the animation stands still. Colour and opacity cascade to the
// bones and their displays. Main thread only.
class Armature : public Node {
 public:
  using ListenerId = uint64_t;
  // Told of each frame event passed: the bone's name (empty for an event of the animation
  // itself) and the event's name.
  using FrameEventListener =
      std::function<void(Armature&, const std::string& boneName, const std::string& eventName)>;
  // Told once per play, after the last repetition of a counted play has ended.
  using CompleteListener = std::function<void(Armature&, const std::string& animationName)>;

  static constexpr int kForever = 0;
  static constexpr float kDefaultFadeIn = 0.1f;

  // Starts the animation from its first frame, `times` repetitions (kForever: no end), blending
  // from the current pose over `fadeInSeconds`. False, with nothing changed, when the armature
  // has no such animation or times is negative.
  bool play(const std::string& animationName, int times = kForever,
            float fadeInSeconds = kDefaultFadeIn);
  bool hasAnimation(const std::string& animationName) const;
  // The last animation started; empty before the first play.
  const std::string& currentAnimation() const { return currentAnimation_; }
  // An animation has been started and has not completed.
  bool isPlaying() const;
  // The frame within the current repetition.
  double currentFrame() const;

  // Multiplies the pace of animations and fades; 1 is as authored, negative counts as 0. Stays
  // in force across plays.
  void setSpeedScale(float scale);
  float speedScale() const { return speedScale_; }

  // The name the armature has in its skeleton file.
  const std::string& armatureName() const;
  // The node of a bone; non-owning, null when the skeleton has no such bone. From the first call
  // on, the bones are posed at every update, so the node always stands as the animation does.
  Node* bone(const std::string& boneName) const;

  // Listeners are called from the armature's update, in the order they were added, and may
  // play, add or remove listeners and remove the armature from the scene.
  ListenerId addFrameEventListener(FrameEventListener listener);
  ListenerId addCompleteListener(CompleteListener listener);
  // False when no listener has the id. Safe from inside a listener.
  bool removeListener(ListenerId id);

  // The armature refers into its skeleton set's data, which a temporary would not outlive.
  Armature(std::shared_ptr<const armature::SkeletonSet> set, armature::ArmatureData&&) = delete;

  // Builds the bone nodes and their displays.
  bool init() override;
  void onEnter() override;
  void update(float dt) override;
  // Poses the bones before they are drawn.
  void visit(Renderer& renderer, const AffineTransform& parentWorld) override;

 private:
  friend class ArmatureFactory;
  // Null when the displays cannot be set up. `data` lives inside `set`.
  static RefPtr<Armature> create(std::shared_ptr<const armature::SkeletonSet> set,
                                 const armature::ArmatureData& data);
  Armature(std::shared_ptr<const armature::SkeletonSet> set, const armature::ArmatureData& data);
  ~Armature() override;

  // Until someone asks for a bone, the pose is worked out only when the bones are drawn or a new
  // play fades from it: a battle run headless never needs most of them.
  void applyPose() const;
  void settlePose() const {
    if (poseDirty_) applyPose();
  }

  std::shared_ptr<const armature::SkeletonSet> set_;
  const armature::ArmatureData& data_;
  std::vector<RefPtr<Node>> bones_;                    // in the data's bone order
  std::vector<const armature::BoneTrack*> tracks_;     // per bone, null when the animation has none
  mutable std::vector<armature::BoneTransform> pose_;  // as last applied
  mutable bool poseDirty_ = false;                     // the clock or the fade moved since
  mutable bool posedEachUpdate_ = false;               // a bone node was handed out
  std::vector<armature::BoneTransform> fadeFrom_;
  std::unique_ptr<armature::AnimationClock> clock_;  // null before the first play
  std::string currentAnimation_;
  uint64_t playSerial_ = 0;
  float speedScale_ = 1;
  float fadeSeconds_ = 0;
  float fadeElapsed_ = 0;

  ListenerId nextListenerId_ = 1;
  ListenerList<Armature&, const std::string&, const std::string&> frameEventListeners_;
  ListenerList<Armature&, const std::string&> completeListeners_;
};

}  // namespace engine
