/*
 * Once armed, the mine tests its box against the enemies every frame; the first touch hides its
 * effect and passes the mine and its damage to BattleField::Blast.
 */
#include "battle/Mine.h"

#include "battle/BattleField.h"
#include "engine/base/Log.h"
#include "fx/ParticleManager.h"

namespace {

// Relative to the mine's origin: x from -13 to 7, y from 0 to 31.
constexpr engine::Rect kBody(-13, 0, 20, 31);

}  // namespace

engine::RefPtr<Mine> Mine::create(float damage) {
  engine::RefPtr<Mine> mine(new Mine);
  if (!mine->init(damage)) mine.reset();
  return mine;
}

bool Mine::init(float damage) {
  if (!Thing::init()) return false;
  m_damage = damage;
  m_mineEffect = ParticleManager::GetInstance()->CreateParticle("Mine");
  // Failing here makes create() return null, which lets update() use the effect without a check.
  if (!m_mineEffect) {
    engine::logWarning("battle",
                       "Config/ParticleConfig.xml: effect 'Mine' cannot be built; no mine");
    return false;
  }
  addChild(m_mineEffect);
  ColliderShape::sColliderInfo body;
  body.type = ColliderShape::s_nTypeBox;
  body.rect = kBody;
  AddCollider(ColliderShape::CreateCollider(&body).get());
  scheduleUpdate();
  return true;
}

void Mine::update(float /*dt*/) {
  if (!IsArmed()) return;
  if (BattleField::FirstTouched(*this, BattleField::s_nEnemyType) == nullptr) {
    return;
  }
  m_mineEffect->setVisible(false);
  BattleField::Blast(*this, m_damage);
}
