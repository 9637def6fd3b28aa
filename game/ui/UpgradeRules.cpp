/*
 * These checks combine a config record with the player's saved gold and item levels; they only
 * answer, and the purchase itself is left to the caller.
 */
#include "ui/UpgradeRules.h"

#include <algorithm>

#include "config/DataCenter.h"
#include "save/SaveDataCenter.h"

int GetSpendableGold() {
  return std::max(0, SaveDataCenter::GetInstance()->GetMoney());
}

bool CanUpgradeUnit(const sUnitUpgradeInfo* record, int gold) {
  // Gold equal to the cost is enough: a cost of 100 passes with 100 and fails with 99.
  return record != nullptr && record->unitID > 0 && record->nextID > 0 && record->cost <= gold;
}

bool CanUpgradeItem(const sItemUpgradeInfo* record, int gold) {
  return record != nullptr && record->nextID > 0 && record->cost <= gold;
}

const sItemUpgradeInfo* GetItemLevel(int item) {
  // Keeps the index within the array read below.
  if (item < 0 || item > 2) return nullptr;
  const sGlobalData* block = SaveDataCenter::GetInstance()->GetGlobalData(true);
  return DataCenter::GetInstance()->GetItemUpgradeInfo(block->itemUpgradeID[item]);
}
