// battle: the small searches and effects that battle objects share: the first target a thing
// touches, hurting everything a thing covers, and an effect shown in the battle's effects group.
// Targets are always walked in ascending id, so every outcome is the same on every run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"

class Thing;

namespace BattleField {

using ThingMap = std::map<int, Thing*>;

// Thing types the battle objects look for.
constexpr int s_nUnitType = 0;
constexpr int s_nEnemyType = 1;
// Groups of the battle's main layer.
constexpr int s_nBulletGroup = 1;
constexpr int s_nCoinGroup = 2;
constexpr int s_nEffectGroup = 3;

// The registry's live things of the type; an empty map while there is no battle.
const ThingMap& Things(int type);
// The live things of the type that may overlap the area (the battle's broad phase; every one of
// the type for a type it does not index), in ascending id: candidates for the exact tests. The
// list is the same one each call refills, so read it before the next call.
const std::vector<Thing*>& Near(int type, const engine::Rect& area);
// The candidates of the type that a ray from `start` along `ray` may hit within `reach`.
const std::vector<Thing*>& NearRay(int type, engine::Vec2 start, engine::Vec2 ray, float reach);
// The thing of the type, in ascending id, that `self` overlaps first; null when none does.
Thing* FirstTouched(const Thing& self, int type);
// Hurts every thing of the type that `attacker` overlaps, each once, in ascending id. The
// targets are picked before the first hit, so what a hit sets off cannot change who is hurt.
void HurtTouched(Thing& attacker, int type, float damage);
// The blast of a mine or an item rocket, where `exploder` stands: it leaves at the next step,
// "Explode" shows, sound 104 plays, its shapes give way to the blast box (97 x 130 from 48 left
// of its feet) and every enemy inside is hurt once.
void Blast(Thing& exploder, float damage);
// The named effect at the point (the battle's coordinates) in the effects group; nothing when
// there is no battle or the effect cannot be built.
void ShowEffect(const std::string& name, engine::Vec2 position);

}  // namespace BattleField
