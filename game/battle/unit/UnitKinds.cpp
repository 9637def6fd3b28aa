#include "battle/unit/UnitKinds.h"

#include <array>
#include <string>
#include <utility>

#include "config/ConfigRecords.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/base/Log.h"
#include "fx/ParticleBase.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"

namespace {

constexpr float kUnitScale = 0.5f;
constexpr int kPreviewIdleTimes = 3000;

// Skeleton folders by type 1-16.
constexpr std::array<const char*, UnitKinds::s_nLastType> kFolders{
    "Gun1",     "Gun2",     "Sheild1", "Sheild2", "Sniper1", "Sniper2", "Split1", "Split2",
    "Gatling1", "Gatling2", "Fire1",   "Fire2",   "Rocket1", "Rocket2", "Laser1", "Laser2"};

enum class eFamily {
  Gun,     // "fire1" shoots its points for free, "fire2" spends a bullet and shoots its own
  Single,  // every event shoots, spends a bullet, then sounds
  Split,   // every event shoots the fan, sounds, then spends a bullet
  Shield,  // every event strikes the ray, then sounds
  Effect,  // the attack is an effect whose every event strikes (after spending, for a laser)
};

constexpr engine::Vec2 kStraight{1.0f, 0.0f};
constexpr engine::Vec2 kUp{0.8660254f, 0.5f};
constexpr engine::Vec2 kDown{0.8660254f, -0.5f};

struct sShot {
  engine::Vec2 point;      // local, from the unit's anchor
  engine::Vec2 direction;  // (0, 0) in the unused entries of a list
};

constexpr size_t kMaxShots = 4;

struct sAttack {
  eFamily family;
  int sound;
  // Gun: the "fire1" shots; Single and Split: the shots of every event.
  std::array<sShot, kMaxShots> shots;
  size_t shotCount = 0;
  // Gun: the "fire2" shots.
  std::array<sShot, kMaxShots> fire2;
  size_t fire2Count = 0;
  // Effect: its name, where it plays, and whether each of its events spends a bullet.
  const char* effect = "";
  engine::Vec2 effectPoint;
  bool effectSpends = false;
};

constexpr int kSoundGun = 107;
constexpr int kSoundSniper = 108;
constexpr int kSoundRocket = 103;
constexpr int kSoundShield = 102;
constexpr int kSoundFire = 109;
constexpr int kSoundLaser = 110;

// Each family's row; the shot lists hold up to kMaxShots and end at the first empty shot.
constexpr sAttack Shots(eFamily family, int sound, std::array<sShot, kMaxShots> shots,
                        std::array<sShot, kMaxShots> fire2 = {}) {
  sAttack attack{};
  attack.family = family;
  attack.sound = sound;
  attack.shots = shots;
  attack.fire2 = fire2;
  for (const sShot& shot : shots) attack.shotCount += shot.direction == engine::Vec2{} ? 0 : 1;
  for (const sShot& shot : fire2) attack.fire2Count += shot.direction == engine::Vec2{} ? 0 : 1;
  return attack;
}
constexpr sAttack Gun(engine::Vec2 fire1, engine::Vec2 fire2) {
  return Shots(eFamily::Gun, kSoundGun, {sShot{fire1, kStraight}}, {sShot{fire2, kStraight}});
}
constexpr sAttack Single(engine::Vec2 point, int sound) {
  return Shots(eFamily::Single, sound, {sShot{point, kStraight}});
}
constexpr sAttack Shield() {
  return Shots(eFamily::Shield, kSoundShield, {});
}
constexpr sAttack Effect(const char* name, engine::Vec2 point, bool spends, int sound) {
  sAttack attack = Shots(eFamily::Effect, sound, {});
  attack.effect = name;
  attack.effectPoint = point;
  attack.effectSpends = spends;
  return attack;
}

// By type 1-16.
constexpr std::array<sAttack, UnitKinds::s_nLastType> kAttacks{
    Gun({53, 33}, {37, 34}),
    Shots(eFamily::Gun, kSoundGun, {sShot{{38, 42}, kStraight}, sShot{{67, 51}, kStraight}},
          {sShot{{38, 42}, kStraight}, sShot{{67, 51}, kStraight}}),
    Shield(),
    Shield(),
    Single({54, 24}, kSoundSniper),
    Single({65, 30}, kSoundSniper),
    Shots(eFamily::Split, kSoundGun,
          {sShot{{37, 23}, kStraight}, sShot{{37, 23}, kUp}, sShot{{37, 23}, kDown}}),
    Shots(eFamily::Split, kSoundGun,
          {sShot{{46, 27}, kStraight}, sShot{{44, 14}, kStraight}, sShot{{46, 27}, kUp},
           sShot{{44, 14}, kDown}}),
    Gun({37, 18}, {37, 19}),
    Gun({45, 20}, {45, 23}),
    Effect("Fire", {40, 20}, false, kSoundFire),
    Effect("Fire", {50, 21}, false, kSoundFire),
    Single({43, 45}, kSoundRocket),
    Single({56, 51}, kSoundRocket),
    Effect("Laser", {38, 20}, true, kSoundLaser),
    Effect("Laser", {44, 23}, true, kSoundLaser)};

static_assert(kAttacks[0].shotCount == 1 && kAttacks[0].fire2Count == 1);
static_assert(kAttacks[1].shotCount == 2 && kAttacks[1].fire2Count == 2);
static_assert(kAttacks[6].shotCount == 3 && kAttacks[7].shotCount == 4);

constexpr const sAttack& AttackOf(int type) {
  return kAttacks[static_cast<size_t>(type - UnitKinds::s_nFirstType)];
}

void PlaySound(int id) {
  SoundManager::GetInstance()->PlayEffect(id);
}

// A new armature of the type's skeleton, the files loaded on first use; null, with one line
// logged, when they build none (the loader has logged its reason already).
engine::RefPtr<engine::Armature> BuildArmature(int type) {
  const std::string folder = kFolders[static_cast<size_t>(type - UnitKinds::s_nFirstType)];
  const std::string name = "Unit" + folder;
  const std::string skeleton = "Image/Unit/" + folder + "/skeleton.xml";
  engine::ArmatureFactory& factory = engine::ArmatureFactory::shared();
  engine::RefPtr<engine::Armature> armature;
  if (factory.loadData(name, skeleton, "Image/Unit/" + folder + "/texture.xml")) {
    armature = factory.build(name, name);
  }
  if (!armature) {
    engine::logWarning("battle", "%s: builds no armature '%s'; no unit of type %d",
                       skeleton.c_str(), name.c_str(), type);
  }
  return armature;
}

}  // namespace

template <int Type>
engine::RefPtr<Unit> UnitKind<Type>::create(const sUnitInfo* record) {
  engine::RefPtr<UnitKind> unit(new UnitKind);
  if (!unit->init(record)) return nullptr;
  return unit;
}

template <int Type>
engine::RefPtr<engine::Node> UnitKind<Type>::CreatePreview() {
  engine::RefPtr<engine::Armature> armature = BuildArmature(Type);
  if (armature) armature->play("idle", kPreviewIdleTimes);
  return armature;
}

template <int Type>
bool UnitKind<Type>::init(const sUnitInfo* record) {
  engine::RefPtr<engine::Armature> armature = BuildArmature(Type);
  if (!armature) return false;
  armature->setScale(kUnitScale);
  SetArmature(armature);
  return Unit::init(record);
}

template <int Type>
void UnitKind<Type>::OnFrameEvent(const std::string& event) {
  const sAttack& attack = AttackOf(Type);
  const int bulletID = GetInfo()->bulletID;
  const auto shootAll = [&](const std::array<sShot, kMaxShots>& shots, size_t count) {
    for (size_t i = 0; i < count; ++i) Shoot(bulletID, shots[i].point, shots[i].direction);
  };
  switch (attack.family) {
    case eFamily::Gun:
      if (event == "fire1") {
        shootAll(attack.shots, attack.shotCount);
      } else if (event == "fire2") {
        CostBullet(1);
        shootAll(attack.fire2, attack.fire2Count);
      } else {
        for (size_t i = 0; i < attack.shotCount; ++i) Shoot(bulletID, {0, 0}, kStraight);
      }
      PlaySound(attack.sound);
      break;
    case eFamily::Single:
      shootAll(attack.shots, attack.shotCount);
      CostBullet(1);
      PlaySound(attack.sound);
      break;
    case eFamily::Split:
      shootAll(attack.shots, attack.shotCount);
      PlaySound(attack.sound);
      CostBullet(1);
      break;
    case eFamily::Shield:
      StrikeRay(GetInfo()->damage);
      PlaySound(attack.sound);
      break;
    case eFamily::Effect:
      break;
  }
}

template <int Type>
void UnitKind<Type>::SetState(int state) {
  const sAttack& attack = AttackOf(Type);
  if (attack.family != eFamily::Effect || state != s_nStateAttack) {
    Unit::SetState(state);
    return;
  }
  if (GetState() == s_nStateDie) return;
  SetAttackCooldown(GetInfo()->attackTime);
  engine::RefPtr<ParticleBase> effect =
      ParticleManager::GetInstance()->CreateParticle(attack.effect);
  if (effect) {
    effect->setPosition(attack.effectPoint);
    // The effect is the unit's child, so its events never outlive the unit.
    effect->setEventCallFunc([this](ParticleBase*, const std::string&) {
      if (AttackOf(Type).effectSpends) CostBullet(1);
      StrikeRay(GetInfo()->damage);
    });
    addChild(effect);
  }
  PlaySound(attack.sound);
}

namespace UnitKinds {

namespace {

template <int... Types>
constexpr std::array<sKind, sizeof...(Types)> MakeTable(
    std::integer_sequence<int, Types...> /*types*/) {
  return {sKind{&UnitKind<Types + s_nFirstType>::create,
                &UnitKind<Types + s_nFirstType>::CreatePreview}...};
}

constexpr std::array<sKind, s_nLastType> kKinds =
    MakeTable(std::make_integer_sequence<int, s_nLastType>{});

}  // namespace

const sKind* Find(int type) {
  if (type < s_nFirstType || type > s_nLastType) return nullptr;
  return &kKinds[static_cast<size_t>(type - s_nFirstType)];
}

}  // namespace UnitKinds
