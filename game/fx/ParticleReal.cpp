/*
 * Runs one particle system built from a configuration that ParticleManager caches by file. init
 * must succeed before Restart or update, since both work on the system it creates. From then on
 * update polls the system and turns its end into movement events, with m_bEndReported keeping a
 * finished run from being announced again.
 */
#include "fx/ParticleReal.h"

#include "fx/ParticleManager.h"

namespace {

engine::ParticlePositionType ToPositionType(int posType) {
  switch (posType) {
    case 1:
      return engine::ParticlePositionType::Relative;
    case 2:
      return engine::ParticlePositionType::Grouped;
    default:
      return engine::ParticlePositionType::Free;
  }
}

}  // namespace

engine::RefPtr<ParticleReal> ParticleReal::create(const sRealParticleInfo& info) {
  return engine::initOrNull(new ParticleReal(info));
}

bool ParticleReal::init() {
  if (!ParticleBase::init()) return false;
  const engine::ParticleConfig* config =
      ParticleManager::GetInstance()->GetSystemConfig(m_pInfo->res);
  if (config == nullptr) return false;
  m_pSystem = engine::ParticleSystem::create(*config);
  if (!m_pSystem) return false;
  m_pSystem->setPositionType(ToPositionType(m_pInfo->posType));
  m_pSystem->setSourcePosition({0.0f, 0.0f});
  PlaceChild(m_pSystem, *m_pInfo);
  setContentSize(m_pSystem->contentSize());
  scheduleUpdate();
  return true;
}

void ParticleReal::Restart() {
  m_pSystem->resetSystem();
  m_bEndReported = false;
}

void ParticleReal::update(float /*dt*/) {
  // Emission can stop while particles are still alive, so both tests are needed; otherwise the
  // last ones would be cut off by the reset or the removal.
  if (m_pSystem->isSystemActive() || m_pSystem->particleCount() > 0) return;
  if (m_pInfo->loop) {
    m_pSystem->resetSystem();
    OnMovementEvent(MovementEventType::LoopComplete);
    return;
  }
  if (m_bEndReported) return;
  m_bEndReported = true;
  OnMovementEvent(MovementEventType::Complete);
  if (m_pInfo->deleteSelf) RemoveSelf();
}

void ParticleReal::setAnchorPoint(engine::Vec2 anchor) {
  if (m_pSystem) m_pSystem->setAnchorPoint(anchor);
}
