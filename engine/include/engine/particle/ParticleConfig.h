// particle: ParticleConfig, the description of a particle system as plain values: what a
// particle file holds and what a system is built from.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Renderer.h"

namespace engine {

// Where live particles are anchored once emitted.
enum class ParticlePositionType {
  Free,      // stay where they were emitted in the world, whatever the system does after
  Relative,  // move with the system's parent, not with the system itself
  Grouped,   // move, turn and scale with the system
};

// A value picked uniformly from [value - variance, value + variance] for each particle.
struct ParticleRange {
  float value = 0;
  float variance = 0;
};

// Per channel, 0..1, like the picked values of ParticleRange.
struct ParticleColorRange {
  Color4F value;
  Color4F variance{0, 0, 0, 0};
};

struct ParticleConfig {
  // The most particles one system may hold; larger capacities are cut down to it.
  static constexpr int kMaxParticles = 10000;

  int totalParticles = 100;  // capacity: emission waits while this many live
  float emissionRate = 10;   // particles a second
  float duration = -1;       // seconds of emission; negative: forever
  ParticleRange life{1, 0};  // seconds
  ParticleRange speed;       // design units a second
  ParticleRange angle;       // degrees, counter-clockwise from +x
  Vec2 gravity;              // design units a second squared
  ParticleRange startSize{8, 0};
  ParticleRange endSize{8, 0};  // design units, the side of the square
  ParticleRange startSpin;
  ParticleRange endSpin;  // degrees, clockwise like a node's rotation
  ParticleColorRange startColor;
  ParticleColorRange endColor;
  Vec2 positionVariance;  // emission points spread over +-x, +-y around the source position
  ParticlePositionType positionType = ParticlePositionType::Free;
  std::string texture;  // image file through the file reader; empty: plain coloured squares
  BlendMode blend = BlendMode::Alpha;  // additive for light: sparks, glows

  // A system can be built from it: a capacity of at least one, a positive life, no negative
  // rate and only finite numbers.
  bool isUsable() const;
};

}  // namespace engine
