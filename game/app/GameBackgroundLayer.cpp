/*
 * Builds the back layer from the selected stage's record. A missing record makes init fail, while
 * an effect that cannot be built only leaves the layer empty.
 */
#include "app/GameBackgroundLayer.h"

#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "fx/ParticleManager.h"
#include "save/SaveDataCenter.h"

engine::RefPtr<GameBackgroundLayer> GameBackgroundLayer::create() {
  return engine::initOrNull(new GameBackgroundLayer);
}

bool GameBackgroundLayer::init() {
  if (!Layer::init()) return false;
  const int stage = SaveDataCenter::GetInstance()->GetSelStageIndex();
  const sStageInfo* stageInfo = DataCenter::GetInstance()->GetStageInfo(stage);
  if (stageInfo == nullptr) return false;

  engine::RefPtr<ParticleBase> effect =
      ParticleManager::GetInstance()->CreateParticle(stageInfo->bg);
  if (!effect) return true;
  const engine::Core& core = engine::Core::instance();
  const engine::Size visible = core.visibleSize();
  const engine::Vec2 origin = core.visibleOrigin();
  // The visible area need not start at 0: an origin of 40 and a width of 640 give x 360.
  effect->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  addChild(effect);
  m_effect = effect.get();
  return true;
}
