// save: SaveDataCenter, the player's progress, written to the engine's settings store the moment
// it changes. Each of "GlobalData", "UnitData" and "StageData" is stored as the MD5 digest text
// of its payload, a 0 byte, and the payload scrambled with the save key; a value that is missing
// or fails its checks gives a new player's values for that key alone, a failing one first kept
// under "<key>.damaged" so that it can be recovered by hand.
//
// Every change of one game event is one store transaction: the calls that change the progress
// (SaveGlobalData, SetMaxStageIndex, SetStageStar, ReplaceUnit) made inside RunTransaction land
// together or not at all, and the per-event calls (RecordWin, BuyUnitUpgrade, BuyItemUpgrade,
// SaveEnergy) are each one transaction. A refused write gives false, leaves the progress in memory
// as it is stored, fires no event, and is logged as a warning.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "save/StoredInt.h"

// The global progress. Its stored payload under "GlobalData" is the eleven fields in order, each
// as 4 little-endian bytes (save/StoredInt.h), independent of this struct's layout.
struct sGlobalData {
  // A stored block whose version is not 1 is rejected.
  int32_t version = 1;
  int32_t money = 0;
  // By item index: 0 mine, 1 freeze, 2 rocket.
  int32_t itemNum[3] = {};
  int32_t itemUpgradeID[3] = {};
  int32_t maxStageIndex = 0;
  int32_t energyUnitNum = 0;
  // Wall-clock seconds at which the running life refill began.
  int32_t refillBeginTime = 0;
};

// What one won battle changes (RecordWin).
struct sWinReward {
  int stage = 0;
  // 1 to 3.
  int stars = 1;
  int prize = 0;
  // The roster entry the win unlocks (0 for none) and the upgrade-record id it becomes.
  int unlockID = 0;
  int nextID = 0;
};

class SaveDataCenter {
 public:
  static constexpr const char* kGlobalDataKey = "GlobalData";
  static constexpr const char* kUnitDataKey = "UnitData";
  static constexpr const char* kStageDataKey = "StageData";
  // Appended to a key for the copy of a value that failed its checks.
  static constexpr const char* kDamagedSuffix = ".damaged";
  // Appended to a key for the copy of its value that the last ResetProgress replaced.
  static constexpr const char* kBeforeResetSuffix = ".beforeReset";
  // The digest text and its 0 byte, in front of every payload.
  static constexpr int kDigestPartSize = 33;
  // No stored value is longer: at most 502 unit ids and 251 star entries fit.
  static constexpr int kMaxStoredSize = 2048;
  static constexpr int kMaxUnitCount = (kMaxStoredSize - kDigestPartSize - 4) / 4;
  static constexpr int kMaxStageCount = (kMaxStoredSize - kDigestPartSize - 4) / 8;

  // The process-wide centre: a fresh block (version 1, the rest 0), no master copy, no units,
  // no stars, stage 0 selected.
  static SaveDataCenter* GetInstance();
  // Test hook: replaces the centre by a fresh one. Pointers handed out before dangle.
  static void ResetForTest();

  // Loads the three stored values; true.
  bool Create();
  void Refresh() {}

  // current true: the working copy as it is. current false: the working copy rebuilt from the
  // last stored block, or null before anything was loaded or saved. Owned by the centre.
  sGlobalData* GetGlobalData(bool current);
  // Stores the block and fires "EVENT_GLOBALDATA_CHANGE". The working copy is not touched, so
  // callers pass the working copy itself. False when block is null or the store refused it; the
  // working copy is then rebuilt from the last stored block.
  [[nodiscard]] bool SaveGlobalData(const sGlobalData* block);

  int GetMoney() const { return m_globalData.money; }
  int GetMaxStageIndex() const { return m_globalData.maxStageIndex; }
  // Raises maxStageIndex and saves; never lowers it. True when stored or nothing needed storing.
  [[nodiscard]] bool SetMaxStageIndex(int index);

  // 0 for a stage never won.
  int GetStageStar(int index) const;
  // Records stars (1..3) when better than what the stage has, and saves; others are ignored, and
  // so is a new stage once kMaxStageCount stages have stars. False only when the store refused.
  [[nodiscard]] bool SetStageStar(int index, int stars);

  // The roster: one upgrade-record id per unit slot; changed only through ReplaceUnit.
  const std::vector<int>& GetUnit() const { return m_units; }
  // Replaces the first entry equal to oldID, saves, and fires "replaceUnit" with the entry's
  // position as the user data (an integer in the pointer). False only when the store refused.
  [[nodiscard]] bool ReplaceUnit(int oldID, int newID);

  // False when the store refused the value, or it is too large to store (nothing is written).
  [[nodiscard]] bool SaveUnitData();
  [[nodiscard]] bool SaveStageData();

  // Runs the saves of one game event as one store transaction. `change` makes them through the
  // calls above and returns false to give up. When it gives up or the store refuses, everything
  // it changed in memory is put back, no event fires, and the result is false. Otherwise the
  // events of its saves fire after the commit, in order, and the result is true. A call made
  // inside another joins the outer one, and its failure fails the outer one.
  [[nodiscard]] bool RunTransaction(const std::function<bool()>& change);

  // A won battle, one transaction: opens stage + 1, raises the stage's stars, adds the prize
  // gold and, when unlockID > 0 and the roster holds it, replaces its first entry by nextID.
  [[nodiscard]] bool RecordWin(const sWinReward& reward);
  // A unit line's upgrade, one transaction: pays cost gold and replaces the roster's first oldID
  // by newID. False, changing nothing, when the gold is below cost or oldID is not in the roster.
  [[nodiscard]] bool BuyUnitUpgrade(int oldID, int newID, int cost);
  // An item's upgrade (item 0 mine, 1 freeze, 2 rocket), one save: pays cost gold and moves the
  // item to the upgrade record nextID. False, changing nothing, when the gold is below cost.
  [[nodiscard]] bool BuyItemUpgrade(int item, int nextID, int cost);
  // The lives and the running refill's begin time (spending a life, a refill), one save.
  [[nodiscard]] bool SaveEnergy(int lives, int refillBeginTime);
  // The player's "reset progress", one transaction: each of the three stored values is first
  // copied under "<key>.beforeReset" (replacing the copy of the reset before; a missing value
  // removes it), then a new player's gold, items, stages and roster are stored. The lives and
  // their refill carry over, so a reset never refills them. False, with nothing changed, when
  // the store refused.
  [[nodiscard]] bool ResetProgress();

  // The stage chosen on the stage map; kept in memory only.
  int GetSelStageIndex() const { return m_selStageIndex; }
  void SetSelStageIndex(int index) { m_selStageIndex = index; }

  // Each reads its value, or takes a new player's values when it is missing or damaged; true.
  bool LoadGlobalData();
  bool LoadUnitData();
  bool LoadStageData();
  // A new player's global block (items 3, 3, 3; item ids 1000, 2000, 3000), stored; false when
  // the store refused it (the values are then kept in memory).
  bool InitGlobalData();
  // A new player's roster (1000, 2000, ... 8000), stored; false when the store refused it.
  bool InitUnitData();

 private:
  using MasterCopy = stored::GlobalDataBytes;

  SaveDataCenter() = default;

  // Everything a transaction may change in memory, to put back when it fails.
  struct sProgress {
    std::optional<MasterCopy> masterCopy;
    sGlobalData globalData;
    std::vector<int> units;
    std::map<int, int> stageStars;
  };
  struct sPendingEvent {
    const char* name;
    void* userData;
  };

  // The working copy rebuilt from the stored block, or as it is before anything was stored.
  sGlobalData* StoredGlobalData();
  // Stores one value; false (logged) when the store refused it.
  bool Store(const char* key, const uint8_t* payload, size_t length);
  // The plain payload under key; nullopt when it is missing or fails its digest. `*present`
  // tells whether there was a value at all.
  static std::optional<std::vector<uint8_t>> Load(const char* key, bool* present);
  // Keeps a value that failed its checks under a free side key ("<key>.damaged", then
  // "<key>.damaged-2"...) before a reset replaces it; false when the store refused.
  static bool KeepDamaged(const char* key);
  // The stored value of key under "<key>.beforeReset"; false when the store refused.
  static bool KeepBeforeReset(const char* key);
  // Runs a new player's reset of a value that is missing or failed its checks, keeping a failed
  // one first; `reset` stores the new values. False when nothing could be stored.
  bool ResetValue(const char* key, bool damaged, bool (SaveDataCenter::*reset)());
  // Fires now, or after the commit of the running transaction.
  void FireEvent(const char* name, void* userData);
  sProgress Progress() const;
  void Restore(sProgress progress);

  static std::unique_ptr<SaveDataCenter> s_pInstance;

  // The last stored block, scrambled.
  std::optional<MasterCopy> m_masterCopy;
  sGlobalData m_globalData;
  std::vector<int> m_units;
  std::map<int, int> m_stageStars;
  int m_selStageIndex = 0;
  // Depth of RunTransaction calls, and the events its saves fire at the commit.
  int m_transactionDepth = 0;
  // Whether a body of the running transaction gave up.
  bool m_transactionGaveUp = false;
  // Writes the store refused, so that a failed transaction is logged once.
  int m_refusedWrites = 0;
  std::vector<sPendingEvent> m_pendingEvents;
};
