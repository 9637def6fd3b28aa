/*
 * Flies rockets to a point and sets off a blast there, with the effect's visibility as the flying
 * state. GeneralRocket creates the salvo and hands the rockets to the scene; update then moves
 * each one frame by frame. The enemy is looked up by id every frame, not held by pointer, so
 * m_target keeps its last known position once it is gone.
 */
#include "battle/Rocket.h"

#include <cmath>

#include "app/GameScene.h"
#include "battle/BattleField.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "fx/ParticleManager.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

engine::Rect Rocket::s_strikeArea;

const engine::Rect& Rocket::GetStrikeArea() {
  // A width of 0 marks the area as not yet taken. With 960 visible units the width is 550, so x
  // runs from 350 to 900.
  if (s_strikeArea.size.width == 0) {
    const engine::Size screen = engine::Core::instance().visibleSize();
    s_strikeArea = engine::Rect(350, 140, screen.width - 410, 260);
  }
  return s_strikeArea;
}

engine::RefPtr<Rocket> Rocket::create(engine::Vec2 target, int targetID, float damage) {
  engine::RefPtr<Rocket> rocket(new Rocket);
  if (!rocket->init(target, targetID, damage)) rocket.reset();
  return rocket;
}

bool Rocket::init(engine::Vec2 target, int targetID, float damage) {
  if (!Thing::init()) return false;
  m_target = target;
  m_targetID = targetID;
  m_damage = damage;
  const float offset = engine::Random::shared().real(330, 380);
  // One offset for both axes gives a 45 degree approach from 467 to 537 units away, about 1.2 to
  // 1.3 seconds to a still target.
  setPosition({target.x - offset, target.y + offset});
  m_rocketEffect = ParticleManager::GetInstance()->CreateParticle("Rocket");
  if (!m_rocketEffect) {
    engine::logWarning("battle",
                       "Config/ParticleConfig.xml: effect 'Rocket' cannot be built; no rocket");
    return false;
  }
  addChild(m_rocketEffect);
  scheduleUpdate();
  return true;
}

void Rocket::update(float dt) {
  if (!IsFlying()) return;
  const engine::Vec2 from = position();
  const GameScene* scene = GameScene::GetInstance();
  if (const Thing* target = scene == nullptr ? nullptr : scene->GetThing(m_targetID)) {
    m_target = target->position();
  }
  engine::Vec2 direction = m_target - from;
  const float distance = direction.length();
  if (distance > 0) direction = direction * (1.0f / distance);
  // Flight down and to the right at 45 degrees gives an atan2 of -45 degrees, so the rotation set
  // is 45.
  m_rocketEffect->setRotation(-std::atan2(direction.y, direction.x) * kDegreesPerRadian);
  const float step = s_fSpeed * dt;
  setPosition(from + direction * step);
  // The step is not cut short: a step of 20 with 12 left ends, and blasts, 8 units past the
  // target.
  if (step < distance) return;
  m_rocketEffect->setVisible(false);
  BattleField::Blast(*this, m_damage);
}

void Rocket::GeneralRocket(float damage) {
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return;
  engine::Random& random = engine::Random::shared();
  const engine::Rect& area = GetStrikeArea();
  int left = random.integer(s_nFewestRockets, s_nMostRockets);
  for (const auto& [id, enemy] : scene->GetThingByType(BattleField::s_nEnemyType)) {
    if (engine::RefPtr<Rocket> rocket = create(enemy->position(), id, damage)) {
      scene->AddToMainLayer(BattleField::s_nEffectGroup, rocket);
    }
    // May go below zero: a draw of 9 leaves 6 unaimed rockets after 3 enemies, but none after 14.
    --left;
  }
  for (; left > 0; --left) {
    const float x = random.real(area.minX(), area.maxX());
    const float y = random.real(area.minY(), area.maxY());
    if (engine::RefPtr<Rocket> rocket = create({x, y}, 0, damage)) {
      scene->AddToMainLayer(BattleField::s_nEffectGroup, rocket);
    }
  }
}
