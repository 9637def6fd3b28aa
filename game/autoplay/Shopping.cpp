/*
 * Brings the save data to a chosen roster level and spends gold on upgrades. PrepareRoster() first
 * records wins, adds gold for the highest level, and then shops through BuyUpgrades(), which
 * AutoPlay also calls after a won campaign battle. Everything goes through SaveDataCenter, and a
 * refused store ends the work at that point.
 */
#include "autoplay/Shopping.h"

#include <cstdio>
#include <vector>

#include "app/GameScene.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "save/SaveDataCenter.h"
#include "ui/UpgradeRules.h"

namespace {

// Enough gold for every level of every line and item.
constexpr int kUnlimitedGold = 100000000;

struct sOffer {
  int cost = 0;
  int item = -1;  // the item index, or -1 for a unit line
  int oldID = 0;
  int nextID = 0;
};

// The cheapest upgrade the gold pays; cost 0 when there is none. Unit lines come before items
// at the same price, each in roster order.
sOffer CheapestOffer() {
  const int gold = GetSpendableGold();
  const DataCenter* data = DataCenter::GetInstance();
  sOffer best;
  const auto consider = [&best](const sOffer& offer) {
    // A cost of 0 marks an empty `best`. The strict comparison keeps the first of equals: offers
    // of 300, 200 and 200 leave the second.
    if (best.cost == 0 || offer.cost < best.cost) best = offer;
  };
  for (const int id : SaveDataCenter::GetInstance()->GetUnit()) {
    const sUnitUpgradeInfo* record = data->GetUnitUpgradeInfo(id);
    if (CanUpgradeUnit(record, gold)) consider({record->cost, -1, record->id, record->nextID});
  }
  for (int item = 0; item < 3; ++item) {
    const sItemUpgradeInfo* record = GetItemLevel(item);
    if (CanUpgradeItem(record, gold)) consider({record->cost, item, 0, record->nextID});
  }
  return best;
}

bool Buy(const sOffer& offer) {
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  return offer.item < 0 ? save->BuyUnitUpgrade(offer.oldID, offer.nextID, offer.cost)
                        : save->BuyItemUpgrade(offer.item, offer.nextID, offer.cost);
}

bool RecordEarlierWins(int stage, int stars) {
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  // Stage 3 records wins for 0, 1 and 2; stage 0 records none and succeeds. Wins stored before a
  // refusal stay stored.
  for (int earlier = 0; earlier < stage; ++earlier) {
    if (!save->RecordWin(GameScene::GetWinReward(earlier, stars))) return false;
  }
  return true;
}

bool AddGold(int gold) {
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  sGlobalData* block = save->GetGlobalData(true);
  block->money += gold;
  return save->SaveGlobalData(block);
}

}  // namespace

int BuyUpgrades() {
  int bought = 0;
  // The offer is worked out again after every purchase, because both the gold and the next levels
  // have changed.
  for (sOffer offer = CheapestOffer(); offer.cost > 0; offer = CheapestOffer()) {
    if (!Buy(offer)) {
      std::fprintf(stderr, "varnok: autoplay: the save data refused an upgrade\n");
      // A refused purchase leaves no reason for the next offer to differ, so going on could loop
      // forever.
      break;
    }
    ++bought;
  }
  return bought;
}

bool PrepareRoster(eRoster roster, int stage) {
  bool stored = true;
  if (roster == eRoster::Earned) {
    stored = RecordEarlierWins(stage, 2);
  } else if (roster == eRoster::Max) {
    int stages = 0;
    while (DataCenter::GetInstance()->GetStageInfo(stages) != nullptr) ++stages;
    // The gold is added only once every win is stored.
    stored = RecordEarlierWins(stages, 3) && AddGold(kUnlimitedGold);
  }
  if (!stored) {
    std::fprintf(stderr, "varnok: autoplay: the save data refused the roster's progress\n");
    return false;
  }
  if (roster != eRoster::Start) BuyUpgrades();
  return true;
}
