// audio: the clamping of levels and pans that every engine applies to its arguments.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::audio {

// A volume or gain in [0, 1]; NaN gives 0.
inline float clampLevel(float level) {
  return std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

// A pan in [-1, 1]; NaN gives the centre.
inline float clampPan(float pan) {
  return std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
}

}  // namespace engine::audio
