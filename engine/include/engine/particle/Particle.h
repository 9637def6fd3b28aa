// particle: Particle, the state of one live particle as plain values.
#pragma once

#include "engine/base/Math.h"
#include "engine/particle/ParticleConfig.h"

namespace engine {

// Position and velocity are in the emission frame: the system's own space as it was when the
// particle was emitted (free: the system-to-world transform then; relative: system-to-parent;
// grouped: the system's space as it is now, so `frame` stays the identity).
struct Particle {
  Vec2 position;
  Vec2 velocity;
  Color4F color;
  Color4F colorDelta;  // per second
  float size = 0;
  float sizeDelta = 0;  // per second
  float spin = 0;       // degrees, clockwise
  float spinDelta = 0;  // degrees a second
  float timeToLive = 0;
  ParticlePositionType positionType = ParticlePositionType::Free;
  AffineTransform frame;
};

}  // namespace engine
