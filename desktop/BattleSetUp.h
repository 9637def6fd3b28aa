// desktop: what the --stage shortcut does for a battle until the battle HUD does it: the lanes'
// spawn heights and the mine positions from the HUD's layout, and units placed from the command
// line on the layout's unit positions.
#pragma once

#include <vector>

class GameScene;

namespace varnok {

struct UnitPlacement {
  int unitID = 0;
  int position = 0;  // 0-11: lane x 4 + column
};

// The spawn height of lanes 0-2 (their first unit position), the six mine positions and the
// placed units. False, with the reason on stderr, when the HUD's layout lacks a position or a
// unit cannot be made; what could be set up stays.
bool SetUpBattle(GameScene& battle, const std::vector<UnitPlacement>& placements);

}  // namespace varnok
