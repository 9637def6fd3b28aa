// fx: ParticleFram, an effect that shows a frame animation (or one still image) on a sprite.
#pragma once

#include "engine/action/Animation.h"
#include "engine/scene/Sprite.h"
#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleFram : public ParticleBase {
 public:
  // The record must outlive the effect (ParticleManager keeps records for the process). Null
  // when the record has no frames or its first image (or sheet frame) cannot be loaded.
  static engine::RefPtr<ParticleFram> create(const sFramParticleInfo& info);
  static engine::RefPtr<ParticleFram> create(sFramParticleInfo&&) = delete;

  bool init() override;
  // Plays the animation from its first frame; a still image has nothing to restart.
  void Restart() override;
  // The sprite takes the point; the effect itself stays anchored at its origin, so the picture
  // is not moved twice.
  void setAnchorPoint(engine::Vec2 anchor) override;
  // Kept and handed to the sprite.
  void setOpacity(uint8_t opacity) override;

 private:
  explicit ParticleFram(const sFramParticleInfo& info) : m_pInfo(&info) {}

  bool BuildAnimation();
  // The engine's announcement of a shown frame that carries information.
  void OnFrameEvent(void* userData);

  const sFramParticleInfo* m_pInfo;
  engine::RefPtr<engine::Sprite> m_pSprite;  // also the effect's only child
  // Null for a still image. Each run plays it through a fresh Animate.
  engine::RefPtr<engine::Animation> m_pAnimation;
};
