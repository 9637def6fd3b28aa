/*
 * Drives a fighter as a state machine fed from two sides: update looks along the attack ray and
 * runs the cool-down, and the ends of the armature's animations move the unit on to its next
 * state. The bullet count gates attacking, and only the end of "reload" fills it again. A kind
 * calls SetArmature first and init(record) second. The record is kept by pointer and read
 * throughout, so it must outlive the unit.
 */
#include "battle/Unit.h"

#include <memory>
#include <vector>

#include "app/GameScene.h"
#include "battle/BattleField.h"
#include "battle/Bullet.h"
#include "battle/unit/UnitKinds.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "fx/ParticleBase.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "save/SaveDataCenter.h"

namespace {

constexpr int kSoundStart = 100;
constexpr int kSoundDie = 101;
constexpr int kSoundReload = 105;
constexpr int kSoundEmpty = 106;
constexpr engine::Vec2 kAhead{1.0f, 0.0f};

}  // namespace

engine::RefPtr<Unit> Unit::CreateUnit(int id) {
  const sUnitInfo* record = DataCenter::GetInstance()->GetUnitInfo(id);
  if (record == nullptr) return nullptr;
  const UnitKinds::sKind* kind = UnitKinds::Find(record->type);
  return kind == nullptr ? nullptr : kind->create(record);
}

engine::RefPtr<engine::Node> Unit::CreatePreview(int id) {
  const sUnitInfo* record = DataCenter::GetInstance()->GetUnitInfo(id);
  if (record == nullptr) return nullptr;
  const UnitKinds::sKind* kind = UnitKinds::Find(record->type);
  return kind == nullptr ? nullptr : kind->preview();
}

bool Unit::init(const sUnitInfo* record) {
  // The armature is checked before Creature::init, so a kind that skipped SetArmature fails before
  // any set-up has begun.
  if (record == nullptr || !m_armatureNode || !Creature::init()) return false;
  m_info = record;
  SetInitLife(record->life);
  // Needs m_info, which MagazineSize reads.
  m_bulletCount = MagazineSize();
  for (const ColliderShape::sColliderInfo& shape : record->collider) {
    AddCollider(ColliderShape::CreateCollider(&shape).get());
  }
  // The armature is a child of the unit, so it never calls back into a unit that is gone.
  m_armatureNode->addFrameEventListener([this](engine::Armature&, const std::string&,
                                               const std::string& event) { OnFrameEvent(event); });
  m_armatureNode->addCompleteListener(
      [this](engine::Armature&, const std::string& animation) { OnAniOverEvent(animation); });
  // Comes after the listeners are in place: the end of "start" is what leads to idle, and until
  // then CanAttack stays false.
  SetState(s_nStateStart);
  scheduleUpdate();
  return true;
}

void Unit::SetArmature(const engine::RefPtr<engine::Armature>& armature) {
  m_armatureNode = armature;
  addChild(armature);
}

int Unit::MagazineSize() const {
  return m_info->bulletNum == 0 ? s_nUnlimitedBullets : m_info->bulletNum;
}

int Unit::GetUnitID() const {
  return m_info->id;
}

void Unit::update(float dt) {
  // Taken at the first update because the caller places the unit only after creating it. (0, 0)
  // marks it as not yet taken; afterwards the origin stays fixed.
  if (m_fireOrigin == engine::Vec2{}) {
    m_fireOrigin = convertToWorldSpace({m_info->attackRange.x, m_info->attackRange.y});
  }
  SetInAttack(FindEnemyOnRay() != nullptr);
  if (!CanAttack()) return;
  m_attackCooldown -= dt;
  // Entering the attack state sets the cool-down back to the full attackTime; what it ran below 0
  // is not carried over.
  if (m_attackCooldown <= 0.0f) SetState(s_nStateAttack);
}

Thing* Unit::FindEnemyOnRay() const {
  const float reach = m_info->attackRange.length;
  for (Thing* enemy :
       BattleField::NearRay(BattleField::s_nEnemyType, m_fireOrigin, kAhead, reach)) {
    // NearRay only narrows the candidates; the ray cast against the enemy's shapes decides.
    if (ColliderShape::RayCastThing(m_fireOrigin, kAhead, enemy, reach)) return enemy;
  }
  return nullptr;
}

bool Unit::CanAttack() const {
  // Dying is not tested here, because SetState refuses to leave the die state anyway.
  return m_inAttack && m_bulletCount >= 1 && GetState() != s_nStateStart;
}

void Unit::SetInAttack(bool inAttack) {
  // Only a change gets past this line. If an enemy arrives during "start", the change is noted
  // without an attack; once idle, update finds the cool-down at 0 and attacks from there.
  if (inAttack == m_inAttack) return;
  m_inAttack = inAttack;
  if (CanAttack()) SetState(s_nStateAttack);
}

void Unit::SetState(int state) {
  // Dying is final: a late animation end or a reload cannot bring the unit back.
  if (GetState() == s_nStateDie) return;
  switch (state) {
    case s_nStateStart:
      SoundManager::GetInstance()->PlayEffect(kSoundStart);
      PlayAnimation("start", 1);
      break;
    case s_nStateIdle:
      PlayAnimation("idle", s_nIdleTimes);
      break;
    case s_nStateAttack:
      m_attackCooldown = m_info->attackTime;
      // Applies to the attack animation only; OnAniOverEvent sets the speed back to 1 when it
      // ends.
      m_armatureNode->setSpeedScale(m_info->attackRate);
      PlayAnimation("attack", 1);
      break;
    case s_nStateReload:
      SoundManager::GetInstance()->PlayEffect(kSoundReload);
      PlayAnimation("reload", 1);
      break;
    case s_nStateDie:
      SoundManager::GetInstance()->PlayEffect(kSoundDie);
      PlayAnimation("die", 1);
      SetBulletEnough(true);
      // The shapes go at once, although the body stays visible through "die" and the fade.
      ClearCollider();
      break;
    default:
      break;
  }
  // Stored last, so whatever the cases above call still sees the old state. A state without a case
  // is stored with no sound or animation.
  StoreState(state);
}

void Unit::PlayAnimation(const char* name, int times) {
  m_armatureNode->play(name, times);
}

void Unit::OnAniOverEvent(const std::string& animation) {
  if (animation == "start") {
    SetState(s_nStateIdle);
  } else if (animation == "attack") {
    m_armatureNode->setSpeedScale(1.0f);
    SetState(s_nStateIdle);
  } else if (animation == "reload") {
    // The count stays 0 until the animation has ended, which keeps the unit from attacking while
    // it reloads. The zeroed cool-down lets it attack at the next update with an enemy on the ray.
    m_bulletCount = MagazineSize();
    m_attackCooldown = 0.0f;
    SetState(s_nStateIdle);
  } else if (animation == "die") {
    m_armatureNode->runAction(
        engine::Sequence::create(engine::FadeOut::create(s_fFadeTime),
                                 engine::CallBack::create([this] { removeFromParent(); })));
  }
}

void Unit::OnHurtDie() {
  Creature::OnHurtDie();
  if (GameScene* scene = GameScene::GetInstance()) scene->AddLoseUnitNum(1);
}

void Unit::BeDelete() {
  SetState(s_nStateDie);
}

void Unit::CostBullet(int n) {
  // With 5 bullets, taking 4 leaves 1, while taking 5 or 8 leaves 0; the count never goes
  // negative.
  if (m_bulletCount - n < 1) {
    m_bulletCount = 0;
    SetBulletEnough(false);
  } else {
    m_bulletCount -= n;
  }
}

void Unit::Reload() {
  if (m_bulletCount >= 1 || GetState() == s_nStateDie) return;
  SetBulletEnough(true);
  SetState(s_nStateReload);
}

void Unit::SetBulletEnough(bool enough) {
  if (enough) {
    // Hidden rather than removed, so the next empty magazine shows the same effect again.
    if (m_reloadEffect) m_reloadEffect->setVisible(false);
    return;
  }
  // Built at the first empty magazine. If that fails the pointer stays null, the sound and the
  // event below still go out, and the next empty magazine tries again.
  if (!m_reloadEffect) {
    m_reloadEffect = ParticleManager::GetInstance()->CreateParticle("Reload");
    if (m_reloadEffect) {
      m_reloadEffect->setPosition(m_info->reloadPos);
      addChild(m_reloadEffect);
    }
  }
  if (m_reloadEffect) m_reloadEffect->setVisible(true);
  SoundManager::GetInstance()->PlayEffect(kSoundEmpty);
  // The guided first battle waits for the first empty magazine.
  if (SaveDataCenter::GetInstance()->GetSelStageIndex() == 0) {
    engine::Core::instance().events().dispatchCustomEvent("needReload", this);
  }
}

void Unit::OnFrameEvent(const std::string& /*event*/) {}

void Unit::StrikeRay(float damage) {
  // The enemies are picked before the first hit, so what a hit sets off cannot change them.
  std::vector<Creature*> struck;
  const float reach = m_info->attackRange.length;
  for (Thing* enemy :
       BattleField::NearRay(BattleField::s_nEnemyType, m_fireOrigin, kAhead, reach)) {
    if (!ColliderShape::RayCastThing(m_fireOrigin, kAhead, enemy, reach)) continue;
    if (auto* creature = enemy->AsCreature()) struck.push_back(creature);
  }
  for (Creature* creature : struck) creature->BeHurt(this, damage);
}

bool Unit::Shoot(int bulletID, engine::Vec2 localPoint, engine::Vec2 direction) {
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return false;
  engine::RefPtr<Bullet> bullet = Bullet::CreateBullet(bulletID);
  if (!bullet) return false;
  // The bullet joins the battle's main layer and not the unit, so its start point is converted out
  // of the unit's coordinates.
  bullet->setPosition(convertToWorldSpace(localPoint));
  bullet->SetDirect(direction);
  return scene->AddToMainLayer(BattleField::s_nBulletGroup, bullet);
}
