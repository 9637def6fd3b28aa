// config: the records of the game's design data, filled by DataCenter from Config/*.xml. A field
// whose attribute is absent keeps the default given here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/ColliderShape.h"
#include "engine/base/Math.h"

// An attack ray: from the local point (x, y), `length` units along the attacker's facing.
struct sAttackRange {
  float x = 0.0f;
  float y = 0.0f;
  float length = 0.0f;
};

struct sUnitInfo {
  int id = 0;
  // 1..16 select the unit classes; any other value makes no unit.
  int type = 0;
  float coolDown = 0.0f;
  int cost = 0;
  float life = 0.0f;
  float attackTime = 0.0f;
  float attackRate = 1.0f;
  sAttackRange attackRange;
  int bulletID = 0;
  float damage = 0.0f;
  // 0: an unlimited magazine.
  int bulletNum = 0;
  engine::Vec2 reloadPos;
  std::vector<ColliderShape::sColliderInfo> collider;
};

struct sEnemyInfo {
  int id = 0;
  // 1..9 select the enemy classes; any other value makes no enemy.
  int type = 0;
  float moveSpeed = 0.0f;
  float life = 0.0f;
  float attackTime = 0.0f;
  // 0 when absent, unlike sUnitInfo.
  float attackRate = 0.0f;
  float damage = 0.0f;
  sAttackRange attackRange;
  int money = 0;
  std::vector<ColliderShape::sColliderInfo> collider;
};

struct sBulletInfo {
  int id = 0;
  // 1 normal, 2 rocket; any other value makes no bullet.
  int type = 0;
  float speed = 0.0f;
  float damage = 0.0f;
  // Particle effect names.
  std::string res;
  std::string explodeRes;
  std::vector<ColliderShape::sColliderInfo> collider;
};

struct sSpawnInfo {
  struct sSetInfo {
    float delay = 0.0f;
    // Seconds after the wave's start at which the set ends; 0 or less: the wave's duration.
    float duration = 0.0f;
    // Shortest and longest pause between two spawns.
    std::array<float, 2> time{};
    std::vector<int> enemyID;
    std::vector<int> posIndex;
  };
  struct sWaveInfo {
    float time = 0.0f;
    float duration = 0.0f;
    std::vector<sSetInfo> sets;
  };

  int id = 0;
  std::vector<sWaveInfo> waves;
};

struct sStageInfo {
  std::string bg;
  int spawnID = 0;
  int initMoney = 0;
  int starLose1 = 0;
  int starLose2 = 0;
  int prize1 = 0;
  int prize2 = 0;
  int prize3 = 0;
  // sUnitUpgradeInfo id a win unlocks; 0 or less: none.
  int unlockUnit = 0;
  // Per lane 0, 1, 2: non-zero closes the lane to units.
  std::array<int, 3> disRoad{};
};

// One link of a unit's upgrade chain; unitID 0 or less stands for a locked unit.
struct sUnitUpgradeInfo {
  int id = 0;
  std::string name;
  int initID = 0;
  int evolutionID = 0;
  int unitID = 0;
  int nextID = 0;
  int cost = 0;
  int level = 0;
  int icon = 0;
  int rankCost = 0;
  // Expanded at load: '|' is a line break, the placeholders hold the unit's numbers.
  std::string desc;
};

// One level of a battle item (0 mine, 1 freeze, 2 rocket).
struct sItemUpgradeInfo {
  int id = 0;
  int nextID = 0;
  int cost = 0;
  int level = 0;
  float time = 0.0f;
  float damage = 0.0f;
  std::string name;
  std::string desc;
};
