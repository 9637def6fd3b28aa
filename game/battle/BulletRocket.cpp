/*
 * The rocket carries one shape at a time: the body finds the contact, then the blast shape
 * replaces it to pick who is hurt.
 */
#include "battle/BulletRocket.h"

#include "config/ConfigRecords.h"
#include "fx/SoundManager.h"

namespace {

constexpr int kSoundBlast = 104;

}  // namespace

engine::RefPtr<BulletRocket> BulletRocket::create(const sBulletInfo* record) {
  engine::RefPtr<BulletRocket> bullet(new BulletRocket);
  if (!bullet->init(record)) bullet.reset();
  return bullet;
}

bool BulletRocket::init(const sBulletInfo* record) {
  if (record == nullptr || record->collider.size() <= s_nBlastShape) return false;
  if (!Bullet::init(record) || !AddLookEffect()) return false;
  // Bullet's set-up added the blast shape too; left in, it would set the rocket off before the
  // body touches.
  ClearCollider();
  AddCollider(ColliderShape::CreateCollider(&record->collider[s_nBodyShape]).get());
  return true;
}

void BulletRocket::update(float dt) {
  if (!Fly(dt)) return;
  if (FindTarget() != nullptr) Explode();
}

void BulletRocket::Explode() {
  SoundManager::GetInstance()->PlayEffect(kSoundBlast);
  BattleField::ShowEffect(GetInfo()->explodeRes, position());
  ClearCollider();
  AddCollider(ColliderShape::CreateCollider(&GetInfo()->collider[s_nBlastShape]).get());
  // Needs the blast shape in place, so it runs after the swap and before OnDestroy() takes the
  // shapes away.
  BattleField::HurtTouched(*this, GetAttackType(), GetInfo()->damage);
  OnDestroy();
}
