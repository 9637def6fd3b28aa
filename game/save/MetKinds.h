// save: MetKinds, which enemy kinds the player has met in a battle, kept in the settings store
// ("MetEnemy<type>") so that the almanac opens them in every later session.
#pragma once

namespace MetKinds {

constexpr const char* kEnemyKeyPrefix = "MetEnemy";

// Remembers the kind (the enemy record's type) as met; a kind met before writes nothing. A
// refused write is logged and the kind stays unmet.
void MarkEnemy(int type);
bool IsEnemyMet(int type);

}  // namespace MetKinds
