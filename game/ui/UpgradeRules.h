// ui: what the roster, the item window and the stage map agree on about buying the next level
// of a unit line or an item with gold.
#pragma once

struct sItemUpgradeInfo;
struct sUnitUpgradeInfo;

// The player's gold as the windows count it: stored gold below 0 (damaged data) buys nothing.
int GetSpendableGold();
// The line is open, has a next level and the gold pays for it. False for null.
bool CanUpgradeUnit(const sUnitUpgradeInfo* record, int gold);
// The item has a next level and the gold pays for it. False for null.
bool CanUpgradeItem(const sItemUpgradeInfo* record, int gold);
// The record of the item's current level (item index 0-2); null for another index or a level
// without a record.
const sItemUpgradeInfo* GetItemLevel(int item);
