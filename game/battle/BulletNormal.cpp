/*
 * Each frame moves the shot one step and then looks for a target, stopping early when the flight
 * ended off the screen or nothing is touched.
 */
#include "battle/BulletNormal.h"

#include "battle/Creature.h"
#include "config/ConfigRecords.h"
#include "fx/SoundManager.h"

namespace {

constexpr int kSoundHit = 202;

}  // namespace

engine::RefPtr<BulletNormal> BulletNormal::create(const sBulletInfo* record) {
  engine::RefPtr<BulletNormal> bullet(new BulletNormal);
  if (!bullet->init(record)) bullet.reset();
  return bullet;
}

bool BulletNormal::init(const sBulletInfo* record) {
  return Bullet::init(record) && AddLookEffect();
}

void BulletNormal::update(float dt) {
  if (!Fly(dt)) return;
  Thing* target = FindTarget();
  if (target == nullptr) return;
  // Shapes go before the hurt, so the spent bullet touches nothing more; it leaves only later, so
  // its position and record still serve below.
  OnDestroy();
  BattleField::ShowEffect(GetInfo()->explodeRes, position());
  if (auto* creature = target->AsCreature()) creature->BeHurt(this, GetInfo()->damage);
  SoundManager::GetInstance()->PlayEffect(kSoundHit);
}
