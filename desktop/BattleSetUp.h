// desktop: what the --stage shortcut does for a battle: units placed from the command line on the
// HUD's unit positions, free of charge.
#pragma once

#include <vector>

class GameScene;

namespace varnok {

struct UnitPlacement {
  int unitID = 0;
  int position = 0;  // 0-11: lane x 4 + column
};

// Places the units through the battle's HUD. False, with the reason on stderr, when the battle
// has no HUD, a position is outside the grid or a unit cannot be made; the others are placed.
bool SetUpBattle(GameScene& battle, const std::vector<UnitPlacement>& placements);

}  // namespace varnok
