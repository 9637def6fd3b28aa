/*
 * Turns each flat position number into a lane and column and asks the battle's HUD to place the
 * unit there, carrying on after a bad entry and remembering that one failed.
 */
#include "BattleSetUp.h"

#include <cstdio>

#include "app/GameScene.h"
#include "ui/BattleWnd.h"

namespace varnok {

bool SetUpBattle(GameScene& battle, const std::vector<UnitPlacement>& placements) {
  if (placements.empty()) return true;
  BattleWnd* hud = BattleWnd::FindIn(battle);
  if (hud == nullptr) {
    std::fprintf(stderr, "varnok: the battle shows no HUD to place units on\n");
    return false;
  }
  bool complete = true;
  for (const UnitPlacement& placement : placements) {
    const int lane = placement.position / BattleWnd::s_nColumns;
    const int column = placement.position % BattleWnd::s_nColumns;
    // Negative numbers need their own test: -1 / 4 rounds to lane 0, which the lane limit would
    // accept.
    if (placement.position < 0 || lane >= BattleWnd::s_nLanes) {
      std::fprintf(stderr, "varnok: there is no unit position %d (0-11)\n", placement.position);
      complete = false;
    } else if (hud->PlaceUnit(placement.unitID, lane, column) == nullptr) {
      std::fprintf(stderr, "varnok: unit %d cannot be made (see Config/UnitConfig.xml)\n",
                   placement.unitID);
      complete = false;
    }
  }
  return complete;
}

}  // namespace varnok
