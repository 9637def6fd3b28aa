// fx: ParticleAction, an effect that moves another effect along a scripted action.
#pragma once

#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleAction : public ParticleBase {
 public:
  // The record must outlive the effect. Null when the moved effect cannot be created.
  static engine::RefPtr<ParticleAction> create(const sActionParticleInfo& info);
  static engine::RefPtr<ParticleAction> create(sActionParticleInfo&&) = delete;

  bool init() override;
  // Puts the moved effect back at the offset, restarts it and runs the script on it from its
  // beginning; a record without a usable script leaves the effect in place and reports nothing.
  void Restart() override;
  // Ignored: the moved effect keeps its own anchor.
  void setAnchorPoint(engine::Vec2 /*anchor*/) override {}

 private:
  explicit ParticleAction(const sActionParticleInfo& info) : m_pInfo(&info) {}

  const sActionParticleInfo* m_pInfo;
  engine::RefPtr<ParticleBase> m_pEffect;  // also the only child
};
