// config: DataCenter, the read-only store of the game's design data, loaded once from the
// eight configuration files under Config/ (plain or scrambled).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigRecords.h"

class DataCenter {
 public:
  // The process-wide store, created empty on the first call.
  static DataCenter* GetInstance();
  // Test hook: replaces the store by an empty one. Records handed out before dangle.
  static void ResetForTest();

  // Runs Refresh().
  bool Create();
  // Runs the eight loaders in their fixed order (upgrades after units and bullets, whose
  // numbers the upgrade descriptions take) and stops at the first that fails.
  bool Refresh();

  // Lookups hand out records owned by the store, valid until a loader runs again (after start-up
  // nothing reloads); null when absent.
  const sStageInfo* GetStageInfo(int index) const;
  const sUnitInfo* GetUnitInfo(int id) const;
  const sUnitUpgradeInfo* GetUnitUpgradeInfo(int id) const;
  const sEnemyInfo* GetEnemyInfo(int id) const;
  const sBulletInfo* GetBulletInfo(int id) const;
  const sSpawnInfo* GetSpawnInfo(int id) const;
  const sItemUpgradeInfo* GetItemUpgradeInfo(int id) const;
  // The text under the id; a shared empty string when there is none (nothing is added).
  const std::string& GetStringResInfo(const std::string& id) const;

  // Shapes from 'box,x,y,w,h' and 'circle,r,x,y' words; any other token adds one description of
  // type 2. Numbers missing at the end of the text read as 0. Null text: no shapes.
  static std::vector<ColliderShape::sColliderInfo> ParseCollider(const char* text);
  // Turns each '|' of desc into a line break and fills the placeholders %1..%6 from the record
  // and its unit (and bullet); a locked record keeps its placeholders.
  void ParseUnitUpgradeDesc(sUnitUpgradeInfo& record) const;

  // One loader per file: each empties its container first and fails (false) only when the
  // file's text is not XML (a missing or empty file included).
  bool LoadStringResConfig();
  bool LoadStageConfig();
  bool LoadUnitConfig();
  bool LoadBulletConfig();
  bool LoadUnitUpgradeConfig();
  bool LoadEnemyConfig();
  bool LoadSpawnConfig();
  bool LoadItemUpgradeConfig();

 private:
  DataCenter() = default;

  static std::unique_ptr<DataCenter> s_pInstance;

  std::map<std::string, std::string> m_stringRes;
  std::vector<sStageInfo> m_stages;
  std::map<int, sUnitInfo> m_units;
  std::map<int, sUnitUpgradeInfo> m_unitUpgrades;
  std::map<int, sEnemyInfo> m_enemies;
  std::map<int, sBulletInfo> m_bullets;
  std::map<int, sSpawnInfo> m_spawns;
  std::map<int, sItemUpgradeInfo> m_itemUpgrades;
};
