/*
 * Builds a list of frames in playing order, with each way of naming a frame ending in addFrame(),
 * and sums the delays for the total length.
 */
#include "engine/action/Animation.h"

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

bool Animation::addFrame(const RefPtr<SpriteFrame>& frame, double delay, FrameInfo info) {
  // The negated comparison refuses a NaN delay along with negative ones; a delay of 0 is accepted.
  if (!frame || !(delay >= 0)) return false;
  frames_.push_back({frame, delay, std::move(info)});
  return true;
}

bool Animation::addFrameWithFile(const std::string& imageFile, double delay, FrameInfo info) {
  return addFrame(SpriteFrame::create(TextureCache::shared().add(imageFile)), delay,
                  std::move(info));
}

bool Animation::addFrameWithName(const std::string& frameName, double delay, FrameInfo info) {
  return addFrame(RefPtr<SpriteFrame>(SpriteFrameCache::shared().spriteFrame(frameName)), delay,
                  std::move(info));
}

double Animation::duration() const {
  double total = 0;
  for (const AnimationFrame& frame : frames_) total += frame.delay;
  return total;
}

}  // namespace engine
