#include "fx/ParticleAction.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/action/Actions.h"
#include "fx/ParticleManager.h"

namespace {

using sActionInfo = sActionParticleInfo::sActionInfo;

// Like atof; a missing param reads as 0.
float Param(const sActionInfo& step, size_t index) {
  if (index >= step.params.size()) return 0.0f;
  return static_cast<float>(std::strtod(step.params[index].c_str(), nullptr));
}

// The script's depth is bounded by the XML parser's own nesting limit.
std::unique_ptr<engine::Action> BuildAction(const sActionInfo& step) {
  if (step.name == "Sequence") {
    std::vector<std::unique_ptr<engine::Action>> actions;
    for (const std::unique_ptr<sActionInfo>& child : step.children) {
      if (std::unique_ptr<engine::Action> action = BuildAction(*child)) {
        actions.push_back(std::move(action));
      }
    }
    return engine::Sequence::create(std::move(actions));
  }
  if (step.name == "MoveTo") {
    return engine::MoveTo::create(Param(step, 0), {Param(step, 1), Param(step, 2)});
  }
  return nullptr;
}

}  // namespace

engine::RefPtr<ParticleAction> ParticleAction::create(const sActionParticleInfo& info) {
  return engine::initOrNull(new ParticleAction(info));
}

bool ParticleAction::init() {
  if (!ParticleBase::init()) return false;
  m_pEffect = ParticleManager::GetInstance()->CreateParticle(m_pInfo->res);
  if (!m_pEffect) return false;
  PlaceChild(m_pEffect, *m_pInfo);
  const engine::Size size = m_pEffect->contentSize();
  setContentSize({size.width * m_pInfo->scale.x, size.height * m_pInfo->scale.y});
  Restart();
  return true;
}

void ParticleAction::Restart() {
  // From the beginning: the moved effect back in place (even after it removed itself), playing
  // from its own start.
  if (m_pEffect->parent() != this) {
    m_pEffect->removeFromParent();
    addChild(m_pEffect);
  }
  m_pEffect->stopAllActions();
  m_pEffect->setPosition(m_pInfo->offset);
  m_pEffect->Restart();
  if (!m_pInfo->action) return;
  std::unique_ptr<engine::Action> action = BuildAction(*m_pInfo->action);
  if (!action) return;
  RunWithEndReport(*m_pEffect, std::move(action), m_pInfo->loop, m_pInfo->deleteSelf);
}
