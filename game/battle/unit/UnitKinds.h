// battle/unit: the sixteen unit kinds. Each is a Unit drawn by its own skeleton: the files
// "Image/Unit/<folder>/skeleton.xml" and "Image/Unit/<folder>/texture.xml", loaded under the
// kind's name "Unit<folder>", which is also the armature built. What a kind's attack does comes
// from its row of the attack table: the gun, gatling, sniper, rocket, split and shield families
// act on the armature's frame events, the fire and laser families replace the "attack" animation
// by an effect whose events strike.
#pragma once

#include <string>

#include "battle/Unit.h"

template <int Type>
class UnitKind : public Unit {
 public:
  // Null when the skeleton builds no armature (one line is logged) or Unit's set-up fails.
  static engine::RefPtr<Unit> create(const sUnitInfo* record);
  // The kind's skeleton playing "idle" 3000 times, unscaled; null as above.
  static engine::RefPtr<engine::Node> CreatePreview();

  using Unit::init;
  // Builds the armature at half size as a child, then Unit's set-up.
  bool init(const sUnitInfo* record) override;
  // The shots or the strike of the kind's family for one frame event.
  void OnFrameEvent(const std::string& event) override;
  // The fire and laser families answer a request for the attack state with their effect and
  // stay in their state; every other request, and every request of the other families, is
  // Unit's.
  void SetState(int state) override;

 protected:
  UnitKind() = default;
  ~UnitKind() override = default;
};

using UnitGun1 = UnitKind<1>;
using UnitGun2 = UnitKind<2>;
using UnitSheild1 = UnitKind<3>;
using UnitSheild2 = UnitKind<4>;
using UnitSniper1 = UnitKind<5>;
using UnitSniper2 = UnitKind<6>;
using UnitSplit1 = UnitKind<7>;
using UnitSplit2 = UnitKind<8>;
using UnitGatling1 = UnitKind<9>;
using UnitGatling2 = UnitKind<10>;
using UnitFire1 = UnitKind<11>;
using UnitFire2 = UnitKind<12>;
using UnitRocket1 = UnitKind<13>;
using UnitRocket2 = UnitKind<14>;
using UnitLaser1 = UnitKind<15>;
using UnitLaser2 = UnitKind<16>;

namespace UnitKinds {

constexpr int s_nFirstType = 1;
constexpr int s_nLastType = 16;

// The factories of a unit type; null for a type outside 1-16.
struct sKind {
  engine::RefPtr<Unit> (*create)(const sUnitInfo* record);
  engine::RefPtr<engine::Node> (*preview)();
};
const sKind* Find(int type);

}  // namespace UnitKinds
