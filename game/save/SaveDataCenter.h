// save: SaveDataCenter, the player's progress, written to the engine's settings store the moment
// it changes. Each of "GlobalData", "UnitData" and "StageData" is stored as the MD5 digest text
// of its payload, a 0 byte, and the payload scrambled with the save key; a value that is missing
// or fails its checks gives a new player's values for that key alone.
#pragma once

#include <array>
#include <cstdint>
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

class SaveDataCenter {
 public:
  static constexpr const char* kGlobalDataKey = "GlobalData";
  static constexpr const char* kUnitDataKey = "UnitData";
  static constexpr const char* kStageDataKey = "StageData";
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
  // callers pass the working copy itself. False when block is null or the store refused it.
  bool SaveGlobalData(const sGlobalData* block);

  int GetMoney() const { return m_globalData.money; }
  int GetMaxStageIndex() const { return m_globalData.maxStageIndex; }
  // Raises maxStageIndex and saves; never lowers it.
  void SetMaxStageIndex(int index);

  // 0 for a stage never won.
  int GetStageStar(int index) const;
  // Records stars (1..3) when better than what the stage has, and saves; others are ignored, and
  // so is a new stage once kMaxStageCount stages have stars.
  void SetStageStar(int index, int stars);

  // The roster: one upgrade-record id per unit slot; changed only through ReplaceUnit.
  const std::vector<int>& GetUnit() const { return m_units; }
  // Replaces the first entry equal to oldID, saves, and fires "replaceUnit" with the entry's
  // position as the user data (an integer in the pointer).
  void ReplaceUnit(int oldID, int newID);

  // False when the store refused the value, or it is too large to store (nothing is written).
  bool SaveUnitData();
  bool SaveStageData();

  // The stage chosen on the stage map; kept in memory only.
  int GetSelStageIndex() const { return m_selStageIndex; }
  void SetSelStageIndex(int index) { m_selStageIndex = index; }

  // Each reads its value, or takes a new player's values when it is missing or damaged; true.
  bool LoadGlobalData();
  bool LoadUnitData();
  bool LoadStageData();
  // A new player's global block (items 3, 3, 3; item ids 1000, 2000, 3000), stored.
  void InitGlobalData();
  // A new player's roster (1000, 2000, ... 8000), stored.
  void InitUnitData();

 private:
  using MasterCopy = stored::GlobalDataBytes;

  SaveDataCenter() = default;

  static bool Store(const char* key, const uint8_t* payload, size_t length);
  // The plain payload under key; nullopt when it is missing or fails its digest.
  static std::optional<std::vector<uint8_t>> Load(const char* key);

  static std::unique_ptr<SaveDataCenter> s_pInstance;

  // The last stored block, scrambled.
  std::optional<MasterCopy> m_masterCopy;
  sGlobalData m_globalData;
  std::vector<int> m_units;
  std::map<int, int> m_stageStars;
  int m_selStageIndex = 0;
};
