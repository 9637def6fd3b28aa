#include "fx/ParticleFram.h"

#include "engine/action/Animate.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kEventKey = "event";

}  // namespace

engine::RefPtr<ParticleFram> ParticleFram::create(const sFramParticleInfo& info) {
  return engine::initOrNull(new ParticleFram(info));
}

bool ParticleFram::init() {
  if (!ParticleBase::init()) return false;
  const auto& frames = m_pInfo->frames;
  if (frames.empty()) return false;
  const bool fromSheet = m_pInfo->resType == 1;
  if (fromSheet) {
    // The sheet goes into the shared cache once; later effects find their frames there.
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    if (cache.spriteFrame(frames[0].res) == nullptr) cache.addSpriteFrames(m_pInfo->res);
    m_pSprite = engine::Sprite::createWithSpriteFrameName(frames[0].res);
  } else {
    m_pSprite = engine::Sprite::create(frames[0].res);
  }
  if (!m_pSprite) return false;
  if (frames.size() > 1 && !BuildAnimation()) return false;

  PlaceChild(m_pSprite, *m_pInfo);
  const engine::Size size = m_pSprite->contentSize();
  setContentSize({size.width * m_pInfo->scale.x, size.height * m_pInfo->scale.y});
  Restart();
  return true;
}

bool ParticleFram::BuildAnimation() {
  m_pAnimation = engine::Animation::create();
  for (const sFramParticleInfo::sFramInfo& frame : m_pInfo->frames) {
    engine::FrameInfo info;
    if (m_pInfo->hasEvents && !frame.event.empty()) info.values[kEventKey] = frame.event;
    // A later frame that cannot be loaded is left out rather than spoiling the whole effect.
    if (m_pInfo->resType == 1) {
      m_pAnimation->addFrameWithName(frame.res, m_pInfo->rate, std::move(info));
    } else {
      m_pAnimation->addFrameWithFile(frame.res, m_pInfo->rate, std::move(info));
    }
  }
  m_pAnimation->setRestoresFirstFrame(true);
  if (m_pInfo->hasEvents) {
    auto listener = engine::CustomListener::create(
        engine::kAnimationFrameEvent, [this](void* userData) { OnFrameEvent(userData); });
    // Bound to the effect: it hears only while the effect runs, and goes with the effect.
    engine::Core::instance().events().addListener(listener, this);
  }
  return !m_pAnimation->frames().empty();
}

void ParticleFram::Restart() {
  m_pSprite->stopAllActions();
  if (!m_pAnimation) return;
  std::unique_ptr<engine::Animate> animate = engine::Animate::create(m_pAnimation);
  if (!animate) return;
  RunWithEndReport(*m_pSprite, std::move(animate), m_pInfo->loop, m_pInfo->deleteSelf);
}

void ParticleFram::setAnchorPoint(engine::Vec2 anchor) {
  if (m_pSprite) m_pSprite->setAnchorPoint(anchor);
}

void ParticleFram::setOpacity(uint8_t opacity) {
  ParticleBase::setOpacity(opacity);
  if (m_pSprite) m_pSprite->setOpacity(opacity);
}

void ParticleFram::OnFrameEvent(void* userData) {
  const auto* shown = static_cast<const engine::AnimationFrameEvent*>(userData);
  if (shown == nullptr || shown->sprite != m_pSprite.get() || shown->info == nullptr) return;
  const auto event = shown->info->values.find(kEventKey);
  if (event == shown->info->values.end()) return;
  // A copy: the callback may end the animation that owns the frame's information.
  const std::string name = event->second;
  OnEvent(name);
}
