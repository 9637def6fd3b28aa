#include "battle/enemy/EnemyKinds.h"

#include <vector>

#include "battle/BattleField.h"
#include "battle/ColliderBox.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"

namespace {

// Where the zap's effects sit: on the enemy, and on the unit it strikes (local points).
const engine::Vec2 kWifiAt{-18.0f, 90.0f};
const engine::Vec2 kWifiExAt{30.0f, 90.0f};
// Where the rock flies from, on the enemy.
const engine::Vec2 kRockAt{-25.0f, 0.0f};

}  // namespace

void Enemy3::OnFrameEvent(const std::string& /*eventName*/) {
  // Dead, it has nothing left to blow up; a blast box would make the remains hittable again.
  if (GetState() == s_nStateDie) return;
  ClearCollider();
  AddCollider(ColliderBox::Create({s_fBlastX, 0, s_fBlastWidth, s_fBlastHeight}).get());
  BattleField::HurtTouched(*this, BattleField::s_nUnitType, GetInfo()->damage);
  SoundManager::GetInstance()->PlayEffect(s_nSoundBlast);
  SetState(s_nStateDie);
}

void Enemy3::SetState(int state) {
  if (state == s_nStateDie && GetState() != s_nStateDie)
    BattleField::ShowEffect("Explode", position());
  Enemy::SetState(state);
}

void Enemy4::OnFrameEvent(const std::string& /*eventName*/) {
  StrikeAllOnRay(s_fRockReach);
  SoundManager::GetInstance()->PlayEffect(s_nSoundStrike);
  BattleField::ShowEffect("Rock", convertToWorldSpace(kRockAt));
}

void Enemy9::SetState(int state) {
  if (state != s_nStateAttack || GetState() == s_nStateDie) {
    Enemy::SetState(state);
    return;
  }
  Zap();
}

void Enemy9::Zap() {
  SetAttackCooldown(GetInfo()->attackTime);
  if (engine::RefPtr<ParticleBase> wifi = ParticleManager::GetInstance()->CreateParticle("Wifi")) {
    wifi->setPosition(kWifiAt);
    addChild(wifi);
  }
  Enemy::SetState(s_nStateIdle);
  const std::vector<Creature*> units = UnitsOnRay(GetInfo()->attackRange.length, true);
  if (units.empty()) return;
  Strike(*units.front());
  BattleField::ShowEffect("WifiEx", units.front()->convertToWorldSpace(kWifiExAt));
}
