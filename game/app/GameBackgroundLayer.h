// app: GameBackgroundLayer, the battle's back layer: it shows the selected stage's background
// effect.
#pragma once

#include "engine/scene/Scene.h"

class ParticleBase;

class GameBackgroundLayer : public engine::Layer {
 public:
  // Null when the selected stage has no record.
  static engine::RefPtr<GameBackgroundLayer> create();

  // Adds the effect named by the stage record's bg at the centre of the visible area. An effect
  // that cannot be built is left out: the battle is still playable on a bare background.
  bool init() override;

  // The background effect; null when it could not be built. Non-owning.
  ParticleBase* GetEffect() const { return m_effect; }

 protected:
  GameBackgroundLayer() = default;

 private:
  ParticleBase* m_effect = nullptr;
};
