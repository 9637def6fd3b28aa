// fx: ParticleReal, an effect that runs one engine particle system and reports when it is spent.
#pragma once

#include "engine/particle/ParticleSystem.h"
#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleReal : public ParticleBase {
 public:
  // The record must outlive the effect. Null when the particle file is missing or bad.
  static engine::RefPtr<ParticleReal> create(const sRealParticleInfo& info);
  static engine::RefPtr<ParticleReal> create(sRealParticleInfo&&) = delete;

  bool init() override;
  // Emits again from zero.
  void Restart() override;
  // Watches for the system being spent (no emission, no live particle): with loop it starts
  // again and reports LoopComplete; otherwise it reports Complete once per run and, with
  // deleteSelf, removes the effect.
  void update(float dt) override;
  // The system takes the point.
  void setAnchorPoint(engine::Vec2 anchor) override;

 private:
  explicit ParticleReal(const sRealParticleInfo& info) : m_pInfo(&info) {}

  const sRealParticleInfo* m_pInfo;
  engine::RefPtr<engine::ParticleSystem> m_pSystem;  // also the effect's only child
  bool m_bEndReported = false;
};
