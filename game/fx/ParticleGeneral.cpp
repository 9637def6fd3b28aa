/*
 * Spawns other effects on one timer per source and holds each at a fixed world point. update works
 * in three steps: spawn what is due, drop the effects whose parent is no longer the emitter, then
 * place the rest again. init must succeed first, since update indexes the timers that it sizes.
 */
#include "fx/ParticleGeneral.h"

#include <algorithm>

#include "fx/ParticleManager.h"

engine::RefPtr<ParticleGeneral> ParticleGeneral::create(const sGeneralParticleInfo& info) {
  return engine::initOrNull(new ParticleGeneral(info));
}

bool ParticleGeneral::init() {
  if (!ParticleBase::init()) return false;
  m_timers.assign(m_pInfo->sources.size(), 0.0f);
  scheduleUpdate();
  return true;
}

engine::Vec2 ParticleGeneral::AnchorWorldPosition() const {
  const engine::Size size = contentSize();
  const engine::Vec2 anchor = anchorPoint();
  return convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
}

void ParticleGeneral::update(float dt) {
  for (size_t i = 0; i < m_pInfo->sources.size(); ++i) {
    const sGeneralParticleInfo::sInfo& source = m_pInfo->sources[i];
    m_timers[i] += dt;
    if (m_timers[i] < source.rate) continue;
    // The overshoot is dropped, not carried over: with rate 0.1 and frames of 0.04 the timer
    // reaches 0.12, spawns and starts again from 0. A source whose effect cannot be built also
    // waits a full rate.
    m_timers[i] = 0.0f;
    engine::RefPtr<ParticleBase> effect =
        ParticleManager::GetInstance()->CreateParticle(source.name);
    if (!effect) continue;
    effect->setScaleX(source.scale.x);
    effect->setScaleY(source.scale.y);
    addChild(effect);
    m_spawned.push_back({std::move(effect), AnchorWorldPosition()});
  }
  // An effect that has left the emitter (deleteSelf, or taken by someone) is no longer pinned;
  // dropping it frees it unless someone else holds it.
  m_spawned.erase(std::remove_if(m_spawned.begin(), m_spawned.end(),
                                 [this](const sSpawnInfo& spawned) {
                                   return spawned.effect->parent() != this;
                                 }),
                  m_spawned.end());
  for (const sSpawnInfo& spawned : m_spawned) {
    spawned.effect->setPosition(convertToNodeSpace(spawned.worldPos));
  }
}
