#include "fx/ParticleComplex.h"

#include <algorithm>

#include "fx/ParticleManager.h"

namespace {

constexpr const char* kRemoveKey = "ParticleComplex.RemoveSelf";

}  // namespace

engine::RefPtr<ParticleComplex> ParticleComplex::create(const sComplexParticleInfo& info) {
  return engine::initOrNull(new ParticleComplex(info));
}

ParticleComplex::~ParticleComplex() {
  SilenceParts();
}

void ParticleComplex::SilenceParts() {
  // A part that someone else still holds must not report to a complex that is gone or that
  // has started again.
  for (const engine::RefPtr<engine::Node>& child : children()) {
    if (auto* part = dynamic_cast<ParticleBase*>(child.get())) part->setMovementEventCallFunc({});
  }
}

bool ParticleComplex::init() {
  if (!ParticleBase::init()) return false;
  Restart();
  scheduleUpdate();
  return true;
}

void ParticleComplex::Restart() {
  SilenceParts();
  removeAllChildren();
  unschedule(kRemoveKey);
  m_bFinished = false;
  m_singles.clear();
  for (const sComplexParticleInfo::sInfo& part : m_pInfo->parts) {
    sSingleInfo single;
    single.delay = part.delay;
    single.name = part.name;
    m_singles.push_back(std::move(single));
  }
}

void ParticleComplex::update(float dt) {
  // Nothing to wait for: a complex without parts ends at once.
  if (m_singles.empty()) FinishWhenAllDone();
  // By index: a part that cannot be built may finish the complex, whose callback may restart it.
  for (size_t i = 0; i < m_singles.size(); ++i) {
    sSingleInfo& single = m_singles[i];
    if (single.effect || single.done) continue;
    single.elapsed += dt;
    if (single.elapsed < single.delay) continue;
    ++single.count;
    engine::RefPtr<ParticleBase> effect =
        ParticleManager::GetInstance()->CreateParticle(single.name);
    if (!effect) {
      single.done = true;
      FinishWhenAllDone();
      continue;
    }
    const sComplexParticleInfo::sInfo& part = m_pInfo->parts[i];
    effect->setPosition(part.offset);
    effect->setScaleX(part.scale.x);
    effect->setScaleY(part.scale.y);
    addChild(effect);
    effect->setAnchorPoint(m_anchorPoint);
    effect->setMovementEventCallFunc([this](ParticleBase* reporter, MovementEventType type) {
      OnPartMovementEvent(reporter, type);
    });
    single.effect = std::move(effect);
  }
}

void ParticleComplex::setAnchorPoint(engine::Vec2 anchor) {
  m_anchorPoint = anchor;
  for (const sSingleInfo& single : m_singles) {
    if (single.effect) single.effect->setAnchorPoint(anchor);
  }
}

void ParticleComplex::OnPartMovementEvent(ParticleBase* part, MovementEventType type) {
  if (m_pInfo->loop) return;
  const auto single = std::find_if(m_singles.begin(), m_singles.end(),
                                   [part](const sSingleInfo& s) { return s.effect.get() == part; });
  if (single == m_singles.end()) return;
  if (type == MovementEventType::Complete) {
    single->done = true;
    single->effect.reset();
  }
  FinishWhenAllDone();
}

void ParticleComplex::FinishWhenAllDone() {
  if (m_pInfo->loop || m_bFinished) return;
  if (!std::all_of(m_singles.begin(), m_singles.end(),
                   [](const sSingleInfo& s) { return s.done; })) {
    return;
  }
  m_bFinished = true;
  // The report, made from inside a part's report, may drop the complex's last owner.
  const engine::RefPtr<ParticleComplex> keep(*this);
  OnMovementEvent(MovementEventType::Complete);
  // Not at once: the report may come from inside a part's own update or action.
  if (m_pInfo->deleteSelf) scheduleOnce([this](float) { RemoveSelf(); }, 0.0f, kRemoveKey);
}
