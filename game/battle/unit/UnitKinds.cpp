#include "battle/unit/UnitKinds.h"

#include <array>
#include <string>
#include <utility>

#include "engine/armature/ArmatureFactory.h"
#include "engine/base/Log.h"

namespace {

constexpr float kUnitScale = 0.5f;
constexpr int kPreviewIdleTimes = 3000;

// Skeleton folders by type 1-16.
constexpr std::array<const char*, UnitKinds::s_nLastType> kFolders{
    "Gun1",     "Gun2",     "Sheild1", "Sheild2", "Sniper1", "Sniper2", "Split1", "Split2",
    "Gatling1", "Gatling2", "Fire1",   "Fire2",   "Rocket1", "Rocket2", "Laser1", "Laser2"};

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
