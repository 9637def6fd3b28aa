#include "battle/Creature.h"

#include <memory>

#include "engine/action/Actions.h"

namespace {

constexpr engine::Color3B kHurtColor{255, 0, 0};

}  // namespace

bool Creature::init() {
  if (!Thing::init()) return false;
  setCascadeColorEnabled(true);
  return true;
}

void Creature::SetInitLife(float life) {
  m_curLife = life;
  m_maxLife = life;
}

float Creature::GetLifePer() const {
  return m_maxLife == 0.0f ? 0.0f : m_curLife / m_maxLife;
}

void Creature::BeHurt(Thing* /*attacker*/, float damage) {
  if (m_state == s_nStateDie) return;
  // A new hit restarts the flash, so the creature stays red until 0.1 s after the last one.
  stopActionsByTag(s_nHurtActionTag);
  setColor(kHurtColor);
  std::unique_ptr<engine::Action> flash = engine::Sequence::create(
      engine::Delay::create(s_fHurtFlashTime), engine::TintTo::create(0.0, engine::colors::kWhite));
  flash->setTag(s_nHurtActionTag);
  runAction(std::move(flash));

  m_curLife -= damage;
  if (m_curLife <= 0.0f) {
    OnHurtDie();
    SetState(s_nStateDie);
  }
}

void Creature::SetState(int /*state*/) {}
