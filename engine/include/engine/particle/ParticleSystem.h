// particle: ParticleSystem, the scene node that emits, moves and draws quad particles, built
// from a particle file or a ParticleConfig.
#pragma once

#include <string>
#include <vector>

#include "engine/particle/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture.h"

namespace engine {

// Advances once a frame while it is active as a node (in the running scene, not paused),
// emitting from its first update on. Each live particle is drawn as a square of its size,
// turned by its spin, with its colour times the node's displayed colour and opacity: the
// texture stretched over it, or a plain fill without a texture; all of a system's particles
// in one batch, blended as its configuration says.
class ParticleSystem : public Node {
 public:
  // Null when the file is missing or bad (see ParticleFile) or its texture cannot be loaded.
  static RefPtr<ParticleSystem> create(const std::string& file);
  // Null when the configuration is not usable or its texture cannot be loaded.
  static RefPtr<ParticleSystem> create(const ParticleConfig& config);

  bool init() override;

  // Starts emission again from zero and removes the live particles; a removal on finish that
  // is still pending is called off.
  void resetSystem();
  // Ends emission; live particles play out their lives.
  void stopSystem();
  // Emitting: false once the duration has run out or after stopSystem(). (Node::isActive() is
  // the node's own running-and-not-paused state.)
  bool isSystemActive() const { return emitter_.isActive(); }
  size_t particleCount() const { return emitter_.particleCount(); }

  // The emission point in the node's space, before the position variance; (0, 0) at first.
  Vec2 sourcePosition() const { return emitter_.sourcePosition(); }
  void setSourcePosition(Vec2 source) { emitter_.setSourcePosition(source); }
  // Applies to particles emitted from now on.
  ParticlePositionType positionType() const { return emitter_.positionType(); }
  void setPositionType(ParticlePositionType type) { emitter_.setPositionType(type); }

  // When set, the system takes itself out of its parent once it is inactive and empty, at the
  // start of the next frame (never in the middle of its own update). Off at first.
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  void setAutoRemoveOnFinish(bool enabled) { autoRemoveOnFinish_ = enabled; }

  const ParticleConfig& config() const { return emitter_.config(); }
  // Oldest first; valid until the next update or reset.
  const std::vector<Particle>& particles() const { return emitter_.particles(); }
  // Where the particle is in the world now, after the moves of the system and its parents.
  Vec2 particleWorldPosition(const Particle& particle) const;
  // Non-owning; null when the configuration names no texture.
  Texture* texture() const { return texture_.get(); }

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  explicit ParticleSystem(const ParticleConfig& config) : emitter_(config) {}

 private:
  // The frame in which new particles are emitted, by the position type.
  AffineTransform emissionFrame() const;

  ParticleEmitter emitter_;
  RefPtr<Texture> texture_;
  std::vector<QuadCorner> corners_;  // the drawing's batch, kept to reuse its memory
  bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
