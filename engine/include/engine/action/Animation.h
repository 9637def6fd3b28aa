// action: Animation, the frames of a frame animation: sprite frames shown for a delay each, each
// able to carry user information that is announced when the frame is shown.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace engine {

// What a frame tells its listeners: a plain string, named values, or both.
struct FrameInfo {
  std::string text;
  std::map<std::string, std::string> values;

  bool empty() const { return text.empty() && values.empty(); }
};

struct AnimationFrame {
  RefPtr<SpriteFrame> spriteFrame;
  double delay = 0;  // seconds on screen
  FrameInfo info;    // empty: the frame is shown without a notification
};

class Animation : public Ref {
 public:
  static RefPtr<Animation> create() { return RefPtr<Animation>(new Animation); }

  // Each gives false (and adds nothing) for a null frame, a negative delay, an image file that
  // cannot be loaded, or a name the SpriteFrameCache does not know.
  bool addFrame(const RefPtr<SpriteFrame>& frame, double delay, FrameInfo info = {});
  bool addFrameWithFile(const std::string& imageFile, double delay, FrameInfo info = {});
  bool addFrameWithName(const std::string& frameName, double delay, FrameInfo info = {});

  const std::vector<AnimationFrame>& frames() const { return frames_; }
  // The sum of the delays.
  double duration() const;

  // Whether the sprite goes back to the first frame when the animation ends (off by default).
  bool restoresFirstFrame() const { return restoreFirstFrame_; }
  void setRestoresFirstFrame(bool restore) { restoreFirstFrame_ = restore; }

 private:
  Animation() = default;
  std::vector<AnimationFrame> frames_;
  bool restoreFirstFrame_ = false;
};

}  // namespace engine
