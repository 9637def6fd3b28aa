// ui: Placement, the relative placement of a widget inside its parent, re-applied whenever the
// parent is laid out for a new size.
#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace engine {

// Every field is optional; an absent one leaves that side of the widget as it was set.
// Percentages are 0-100 of the parent's content size; margins are design units from the
// parent's edges to the widget's box (scale included). A margin wins over a percent position on
// its axis; a left and a right margin together (or a top and a bottom one) also set the size.
struct Placement {
  std::optional<float> xPercent;
  std::optional<float> yPercent;
  std::optional<float> widthPercent;
  std::optional<float> heightPercent;
  std::optional<float> left;
  std::optional<float> right;
  std::optional<float> top;
  std::optional<float> bottom;

  bool empty() const {
    return !xPercent && !yPercent && !widthPercent && !heightPercent && !left && !right && !top &&
           !bottom;
  }
};

}  // namespace engine
