/*
 * Builds the enemy of a record's kind and runs it: it walks left, stops to attack while a unit is
 * on its ray, can be frozen, and drops coins when it is killed. Each update walks first, then
 * looks along the ray, then counts the attack and freeze times down. Those timers and the ends of
 * animations change the state through SetState, which refuses everything once the enemy is dying.
 * InitArmature has to supply the armature before init(info) can succeed.
 */
#include "battle/enemy/Enemy.h"

#include <string>

#include "battle/BattleField.h"
#include "battle/Coin.h"
#include "battle/enemy/EnemyKinds.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "fx/SoundManager.h"

namespace {

constexpr float kDieFadeSeconds = 0.5f;
// Enemies walk and look to the left.
const engine::Vec2 kLeft{-1.0f, 0.0f};

}  // namespace

engine::RefPtr<Enemy> Enemy::CreateEnemy(int id) {
  const sEnemyInfo* info = DataCenter::GetInstance()->GetEnemyInfo(id);
  if (info == nullptr) {
    engine::logWarning("battle", "Config/EnemyConfig.xml: no enemy has the id %d", id);
    return nullptr;
  }
  // A new kind needs a case here and a wider range test in CreatePreview, which builds the
  // skeleton's name from the same number: type 3 uses "Enemy3".
  switch (info->type) {
    case 1:
      return Enemy1::create(info);
    case 2:
      return Enemy2::create(info);
    case 3:
      return Enemy3::create(info);
    case 4:
      return Enemy4::create(info);
    case 5:
      return Enemy5::create(info);
    case 6:
      return Enemy6::create(info);
    case 7:
      return Enemy7::create(info);
    case 8:
      return Enemy8::create(info);
    case 9:
      return Enemy9::create(info);
    default:
      engine::logWarning("battle", "Config/EnemyConfig.xml: enemy %d has the kind %d, not 1-9", id,
                         info->type);
      return nullptr;
  }
}

engine::RefPtr<engine::Armature> Enemy::CreatePreview(int id) {
  const sEnemyInfo* info = DataCenter::GetInstance()->GetEnemyInfo(id);
  if (info == nullptr || info->type < 1 || info->type > 9) return nullptr;
  engine::RefPtr<engine::Armature> armature = BuildArmature("Enemy" + std::to_string(info->type));
  if (armature) armature->play("move");
  return armature;
}

engine::RefPtr<engine::Armature> Enemy::BuildArmature(const std::string& name) {
  const std::string folder = "Image/Enemy/" + name;
  engine::ArmatureFactory& factory = engine::ArmatureFactory::shared();
  // A failed load or build has logged its reason.
  if (!factory.loadData(name, folder + "/skeleton.xml", folder + "/texture.xml")) return nullptr;
  engine::RefPtr<engine::Armature> armature = factory.build(name, name);
  if (armature) armature->setScale(s_fArmatureScale);
  return armature;
}

bool Enemy::InitArmature(const sEnemyInfo* info, const char* name) {
  engine::RefPtr<engine::Armature> armature = BuildArmature(name);
  if (!armature) return false;
  addChild(armature);
  // Set before the call below, which fails without an armature.
  m_armatureNode = armature.get();
  // The qualified name runs this class's init even where a kind overrides it.
  return Enemy::init(info);
}

bool Enemy::init(const sEnemyInfo* info) {
  if (info == nullptr || m_armatureNode == nullptr || !Creature::init()) return false;
  m_info = info;
  SetInitLife(info->life);
  m_armatureNode->addFrameEventListener(
      [this](engine::Armature&, const std::string& bone, const std::string& event) {
        // Events of the animation itself carry no bone; only bones time the strikes.
        if (!bone.empty()) OnFrameEvent(event);
      });
  m_armatureNode->addCompleteListener(
      [this](engine::Armature&, const std::string& animation) { OnAniOverEvent(animation); });
  // No shapes are added during set-up; Walk attaches them once the enemy has come far enough left.
  SetState(s_nStateMove);
  scheduleUpdate();
  return true;
}

int Enemy::GetType() const {
  return BattleField::s_nEnemyType;
}

void Enemy::update(float dt) {
  // Walking comes first, so the ray below starts from this frame's position.
  Walk(dt);
  // Only whether the list is empty matters, so the search stops at the first unit hit.
  SetInAttack(!UnitsOnRay(m_info->attackRange.length, true).empty());
  if (CanAttack()) {
    // Runs only while the enemy can attack, so a freeze pauses the cool-down instead of using it
    // up.
    m_attackCooldown -= dt;
    if (m_attackCooldown <= 0) SetState(s_nStateAttack);
  }
  // A freeze of 2 seconds at 0.5 a frame ends in the fourth update. The reset to 0 keeps this
  // block from starting the unfreeze twice.
  if (m_freezeTime > 0) {
    m_freezeTime -= dt;
    if (m_freezeTime <= 0) {
      m_freezeTime = 0;
      SetState(s_nStateUnFreeze);
    }
  }
}

void Enemy::Walk(float dt) {
  // Any other state stands still, so attacking, idling and freezing need no stop of their own.
  if (GetState() != s_nStateMove) return;
  // At a moveSpeed of 50 and a dt of 0.02 this is one unit to the left.
  setPosition(position() + kLeft * (m_info->moveSpeed * dt));
  if (position().x <= s_fColliderEdgeX && !m_collidersAdded) AttachColliders();
}

void Enemy::AttachColliders() {
  // Lets the shapes be added once only, though Walk passes the edge test again on every later
  // frame.
  m_collidersAdded = true;
  for (const ColliderShape::sColliderInfo& shape : m_info->collider) {
    AddCollider(ColliderShape::CreateCollider(&shape).get());
  }
}

void Enemy::OnHurtDie() {
  Creature::OnHurtDie();
  Coin::GeneralCoin(position(), m_info->money);
}

void Enemy::SetState(int state) {
  // Keeps a running freeze or a late animation end from reviving a dying enemy.
  if (GetState() == s_nStateDie) return;
  SoundManager* sound = SoundManager::GetInstance();
  switch (state) {
    case s_nStateIdle:
      PlayAnimation("idle", s_nLoopTimes);
      break;
    case s_nStateMove:
      PlayAnimation("move", s_nLoopTimes);
      break;
    case s_nStateAttack:
      m_attackCooldown = m_info->attackTime;
      m_armatureNode->setSpeedScale(m_info->attackRate);
      PlayAnimation("attack", 1);
      break;
    case s_nStateFreeze:
      sound->PlayEffect(s_nSoundFreeze);
      // Stays set through the "unFreeze" animation and is cleared only when that ends, so the
      // enemy cannot attack while it thaws.
      m_frozen = true;
      PlayAnimation("freeze", 1);
      break;
    case s_nStateUnFreeze:
      PlayAnimation("unFreeze", 1);
      break;
    case s_nStateDie:
      sound->PlayEffect(engine::Random::shared().integer(0, 1) == 0 ? s_nSoundDie1 : s_nSoundDie2);
      PlayAnimation("die", 1);
      ClearCollider();
      break;
    default:
      break;
  }
  StoreState(state);
}

void Enemy::BeFreeze(float seconds) {
  if (GetState() == s_nStateDie) return;
  // Replaces the time left instead of adding to it: 3 seconds on top of 1 remaining gives 3. The
  // value must be above 0, since update only counts a positive time down to the unfreeze.
  m_freezeTime = seconds;
  SetState(s_nStateFreeze);
}

void Enemy::OnFrameEvent(const std::string& /*eventName*/) {}

void Enemy::OnAniOverEvent(const std::string& animationName) {
  if (animationName == "die") {
    m_armatureNode->runAction(
        engine::Sequence::create(engine::FadeOut::create(kDieFadeSeconds),
                                 engine::CallBack::create([this] { removeFromParent(); })));
  } else if (animationName == "unFreeze") {
    m_frozen = false;
    // With a unit on the ray it goes to idle, not straight to an attack, and the paused cool-down
    // runs on from where it stood.
    SetState(m_inAttack ? s_nStateIdle : s_nStateMove);
  } else if (animationName == "attack" && GetState() == s_nStateAttack) {
    m_armatureNode->setSpeedScale(1.0f);
    // Idle waits out the cool-down in front of a unit; with none left on the ray the enemy walks
    // on.
    SetState(CanAttack() ? s_nStateIdle : s_nStateMove);
  }
}

void Enemy::SetInAttack(bool inAttack) {
  if (inAttack == m_inAttack) return;
  m_inAttack = inAttack;
  // A unit coming onto the ray is attacked at once, whatever is left of the cool-down.
  if (CanAttack()) SetState(s_nStateAttack);
  // Only an idle enemy sets off here; one in mid-attack finishes its animation first and
  // OnAniOverEvent sends it on.
  if (!m_inAttack && GetState() == s_nStateIdle) SetState(s_nStateMove);
}

bool Enemy::CanAttack() const {
  return m_inAttack && !m_frozen;
}

engine::Vec2 Enemy::GetAttackRayStart() const {
  // Worked out at each call because the enemy walks; a Unit takes its ray start just once.
  return convertToWorldSpace({m_info->attackRange.x, m_info->attackRange.y});
}

void Enemy::PlayAnimation(const char* name, int times) {
  m_armatureNode->play(name, times);
}

std::vector<Creature*> Enemy::UnitsOnRay(float reach, bool firstOnly) const {
  std::vector<Creature*> units;
  const engine::Vec2 start = GetAttackRayStart();
  for (Thing* thing : BattleField::NearRay(BattleField::s_nUnitType, start, kLeft, reach)) {
    auto* unit = thing->AsCreature();
    // NearRay gives candidates only; those that are no creature or that the ray misses are passed
    // over.
    if (unit == nullptr || !ColliderShape::RayCastThing(start, kLeft, unit, reach)) continue;
    units.push_back(unit);
    if (firstOnly) break;
  }
  return units;
}

void Enemy::Strike(Creature& unit) {
  unit.BeHurt(this, m_info->damage);
}

void Enemy::StrikeAllOnRay(float reach) {
  // The list is complete before the first strike, so what a hit sets off cannot disturb the loop.
  for (Creature* unit : UnitsOnRay(reach, false)) Strike(*unit);
}

void Enemy::StrikeOnRay(bool withSound) {
  StrikeAllOnRay(m_info->attackRange.length);
  // Plays even when the ray reached no unit.
  if (withSound) SoundManager::GetInstance()->PlayEffect(s_nSoundStrike);
}
