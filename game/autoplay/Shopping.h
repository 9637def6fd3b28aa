// autoplay: the built-in player's progress between battles: the roster levels it can start a
// stage with, and how it spends gold (always the cheapest upgrade it can pay, unit lines and
// items alike) through the same save-data transactions as the roster and item windows' buttons.
#pragma once

enum class eRoster {
  Start,   // a new player's roster
  Earned,  // every earlier stage won with two stars, the gold spent the bot's way
  Max,     // every line unlocked and every unit and item at its last level
};

// Buys upgrades while the gold pays for one; the number bought. A refused store is named on
// stderr and ends the shopping.
int BuyUpgrades();

// Sets up the save data for the roster level before the stage: wins of the earlier stages
// recorded as the battles would, then the shopping. False, with the reason on stderr, when a
// store was refused.
bool PrepareRoster(eRoster roster, int stage);
