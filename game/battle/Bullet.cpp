/*
 * Makes bullets from their config records and holds what both kinds share: shapes, look, flight,
 * target search and leaving the scene. CreateBullet() checks the record before it picks the class
 * by type, and init() then keeps the record and builds a collider from each of its shapes. The
 * look and the flight read that record, so init() has to succeed before either is used.
 */
#include "battle/Bullet.h"

#include <memory>
#include <set>

#include "battle/BulletNormal.h"
#include "battle/BulletRocket.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "fx/ParticleManager.h"

namespace {

constexpr const char* kLogTag = "battle";
constexpr const char* kConfigFile = "Config/BulletConfig.xml";
constexpr int kTypeNormal = 1;
constexpr int kTypeRocket = 2;
constexpr size_t kRocketShapes = 2;

// Why the record cannot make a bullet; null when it can.
const char* RecordFault(const sBulletInfo& record) {
  if (record.type != kTypeNormal && record.type != kTypeRocket)
    return "its type is neither 1 nor 2";
  const ParticleManager& effects = *ParticleManager::GetInstance();
  if (effects.GetParticleInfo(record.res) == nullptr) return "its res names no defined effect";
  if (effects.GetParticleInfo(record.explodeRes) == nullptr) {
    return "its explodeRes names no defined effect";
  }
  // Without a shape a shot would never hit nor leave the screen: it would fly on for ever.
  if (record.collider.empty()) return "it has no shape";
  if (record.type == kTypeRocket && record.collider.size() < kRocketShapes) {
    return "a rocket needs a body and a blast shape";
  }
  return nullptr;
}

// A unit fires the same bad record again and again: one line per id is enough.
void LogOnce(int id, const char* reason) {
  // Keyed by id alone: once an id has been reported, a different fault of the same id stays
  // silent.
  static std::set<int> s_reported;
  if (!s_reported.insert(id).second) return;
  engine::logWarning(kLogTag, "%s: bullet %d makes no shot: %s", kConfigFile, id, reason);
}

}  // namespace

engine::RefPtr<Bullet> Bullet::CreateBullet(int id) {
  const sBulletInfo* record = DataCenter::GetInstance()->GetBulletInfo(id);
  if (record == nullptr) {
    LogOnce(id, "there is no record of that id");
    return nullptr;
  }
  if (const char* fault = RecordFault(*record)) {
    LogOnce(id, fault);
    return nullptr;
  }
  engine::RefPtr<Bullet> bullet;
  if (record->type == kTypeNormal) {
    bullet = BulletNormal::create(record);
  } else {
    bullet = BulletRocket::create(record);
  }
  if (!bullet) LogOnce(id, "its effect cannot be built");
  return bullet;
}

bool Bullet::init(const sBulletInfo* record) {
  if (record == nullptr || !Thing::init()) return false;
  // Kept by pointer, so the record must stay in place for as long as the bullet lives.
  m_info = record;
  for (const ColliderShape::sColliderInfo& shape : record->collider) {
    AddCollider(ColliderShape::CreateCollider(&shape).get());
  }
  scheduleUpdate();
  return true;
}

bool Bullet::AddLookEffect() {
  engine::RefPtr<ParticleBase> effect = ParticleManager::GetInstance()->CreateParticle(m_info->res);
  if (!effect) return false;
  addChild(effect);
  return true;
}

// Without shapes the bullet can hit nothing more while it waits to be removed. The old actions are
// stopped before the removal is started, as the other order would cancel the removal too.
void Bullet::OnDestroy() {
  ClearCollider();
  stopAllActions();
  runAction(engine::Sequence::create(engine::Delay::create(0.0), engine::RemoveSelf::create()));
}

const BattleField::ThingMap& Bullet::GetAttackThing() const {
  return BattleField::Things(GetAttackType());
}

int Bullet::GetAttackType() const {
  return m_camp == s_nCampEnemy ? BattleField::s_nUnitType : BattleField::s_nEnemyType;
}

// False means the bullet is already on its way out and has lost its shapes. The step equals speed
// times dt only for a direction of length 1: speed 300 and dt 0.02 give 6 units, which (0.6, 0.8)
// splits into 3.6 and 4.8.
bool Bullet::Fly(float dt) {
  const float step = m_info->speed * dt;
  setPosition(position() + engine::Vec2{m_direct.x * step, m_direct.y * step});
  if (IsInScreen()) return true;
  OnDestroy();
  return false;
}

// With several targets touched at once the lowest id wins, not the nearest one.
Thing* Bullet::FindTarget() const {
  return BattleField::FirstTouched(*this, GetAttackType());
}
