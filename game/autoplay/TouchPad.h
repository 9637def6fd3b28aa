// autoplay: TouchPad, a finger for the built-in player: taps and sweeps in design coordinates,
// delivered through the engine's event dispatcher exactly as a person's touches are.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

class TouchPad {
 public:
  // The world point in the middle of the node's box, where a finger presses it.
  static engine::Vec2 Centre(const engine::Node& node);

  // Down and up on the point.
  void Tap(engine::Vec2 point);
  // Down on the first point, moved through the others, up on the last. Nothing for no points.
  void Sweep(const std::vector<engine::Vec2>& points);

 private:
  int m_nextId = 0;
};
