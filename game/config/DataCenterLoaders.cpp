// The eight configuration loaders of DataCenter. Every loader takes the children of the root
// element whatever their names; absent or non-numeric attributes leave a field's default, and
// lists shorter than a field leave its remaining values at 0.
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/ConfigXml.h"
#include "app/Utils.h"
#include "config/DataCenter.h"

namespace {

using tinyxml2::XMLElement;

// Calls read(element) for each child of the root element; false (and logged) when the file is
// missing or not XML.
template <typename Read>
bool ForEachRecord(const char* path, const Read& read) {
  // The document lives only for this call, and the elements and attribute strings belong to it, so
  // read must copy whatever it wants to keep.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  // The calling loader has already cleared its container, so a failure here leaves that container
  // empty, not holding old records.
  if (!LoadConfigXml(path, document)) return false;
  const XMLElement* root = document.RootElement();
  for (const XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    read(*e);
  }
  return true;
}

template <typename Read>
void ForEachChild(const XMLElement& parent, const Read& read) {
  for (const XMLElement* e = parent.FirstChildElement(); e != nullptr;
       e = e->NextSiblingElement()) {
    read(*e);
  }
}

void ReadInt(const XMLElement& e, const char* name, int& field) {
  // The returned status can be ignored because a failed query does not touch the field, which is
  // how the record's default survives.
  e.QueryIntAttribute(name, &field);
}

void ReadFloat(const XMLElement& e, const char* name, float& field) {
  e.QueryFloatAttribute(name, &field);
}

void ReadString(const XMLElement& e, const char* name, std::string& field) {
  // Attribute gives null when the attribute is absent, and a std::string must not be assigned
  // null. An attribute that is present but empty does overwrite the default.
  if (const char* value = e.Attribute(name)) field = value;
}

std::vector<int> ReadInts(const XMLElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return value == nullptr ? std::vector<int>{} : Func_Split_Int(value, ',');
}

std::vector<float> ReadFloats(const XMLElement& e, const char* name) {
  const char* value = e.Attribute(name);
  return value == nullptr ? std::vector<float>{} : Fun_Split_Float(value, ',');
}

// The first values of a list into fixed fields; fields past the list's end keep their values.
template <typename T>
void AssignFirst(const std::vector<T>& values, std::initializer_list<T*> fields) {
  // With the values 5,7 and three fields, the first two become 5 and 7 and the third is left
  // alone. Values beyond the last field are ignored.
  size_t i = 0;
  for (T* field : fields) {
    if (i == values.size()) return;
    *field = values[i++];
  }
}

template <typename T, size_t N>
void AssignFirst(const std::vector<T>& values, std::array<T, N>& fields) {
  // The smaller of the two sizes bounds the copy, so a long list cannot run past the array and a
  // short one is not read past its end.
  std::copy_n(values.begin(), std::min(values.size(), N), fields.begin());
}

void ReadAttackRange(const XMLElement& e, sAttackRange& range) {
  // The order inside the attribute is x, y, length: "10,20,150" gives a length of 150, and "10,20"
  // keeps the default length.
  AssignFirst(ReadFloats(e, "attackRange"), {&range.x, &range.y, &range.length});
}

}  // namespace

bool DataCenter::LoadStringResConfig() {
  m_stringRes.clear();
  return ForEachRecord("Config/StringResConfig.xml", [this](const XMLElement& e) {
    std::string id;
    std::string value;
    ReadString(e, "id", id);
    ReadString(e, "value", value);
    // A repeated id overwrites the earlier text, and an element without an id is stored under the
    // empty string.
    m_stringRes[id] = value;
  });
}

bool DataCenter::LoadStageConfig() {
  m_stages.clear();
  return ForEachRecord("Config/StageConfig.xml", [this](const XMLElement& e) {
    sStageInfo stage;
    ReadString(e, "bg", stage.bg);
    ReadInt(e, "spawnID", stage.spawnID);
    ReadInt(e, "initMoney", stage.initMoney);
    ReadInt(e, "starLose1", stage.starLose1);
    ReadInt(e, "starLose2", stage.starLose2);
    ReadInt(e, "prize1", stage.prize1);
    ReadInt(e, "prize2", stage.prize2);
    ReadInt(e, "prize3", stage.prize3);
    ReadInt(e, "unlockUnit", stage.unlockUnit);
    AssignFirst(ReadInts(e, "disRoad"), stage.disRoad);
    // File order matters here: GetStageInfo takes the position in this vector, so inserting or
    // moving an element in the file changes the index of the stages after it.
    m_stages.push_back(std::move(stage));
  });
}

bool DataCenter::LoadUnitConfig() {
  m_units.clear();
  return ForEachRecord("Config/UnitConfig.xml", [this](const XMLElement& e) {
    sUnitInfo unit;
    ReadInt(e, "id", unit.id);
    ReadInt(e, "type", unit.type);
    ReadFloat(e, "coolDown", unit.coolDown);
    ReadInt(e, "cost", unit.cost);
    ReadFloat(e, "life", unit.life);
    ReadFloat(e, "attackTime", unit.attackTime);
    ReadFloat(e, "attackRate", unit.attackRate);
    ReadInt(e, "bulletID", unit.bulletID);
    ReadFloat(e, "damage", unit.damage);
    ReadInt(e, "bulletNum", unit.bulletNum);
    ReadAttackRange(e, unit.attackRange);
    AssignFirst(ReadFloats(e, "reloadPos"), {&unit.reloadPos.x, &unit.reloadPos.y});
    // Attribute may return null here; ParseCollider accepts that and returns no shapes.
    unit.collider = ParseCollider(e.Attribute("collider"));
    // The last record with a given id wins. Units without a readable id share the default id and
    // so replace one another.
    m_units[unit.id] = std::move(unit);
  });
}

bool DataCenter::LoadBulletConfig() {
  m_bullets.clear();
  return ForEachRecord("Config/BulletConfig.xml", [this](const XMLElement& e) {
    sBulletInfo bullet;
    ReadInt(e, "id", bullet.id);
    ReadInt(e, "type", bullet.type);
    ReadFloat(e, "speed", bullet.speed);
    // For units that do not strike directly, this is the number that ends up as %3 in their
    // upgrade description.
    ReadFloat(e, "damage", bullet.damage);
    bullet.collider = ParseCollider(e.Attribute("collider"));
    ReadString(e, "res", bullet.res);
    ReadString(e, "explodeRes", bullet.explodeRes);
    m_bullets[bullet.id] = std::move(bullet);
  });
}

bool DataCenter::LoadUnitUpgradeConfig() {
  m_unitUpgrades.clear();
  return ForEachRecord("Config/UnitUpgradeConfig.xml", [this](const XMLElement& e) {
    sUnitUpgradeInfo upgrade;
    ReadString(e, "name", upgrade.name);
    ReadInt(e, "id", upgrade.id);
    ReadInt(e, "initID", upgrade.initID);
    ReadInt(e, "evolutionID", upgrade.evolutionID);
    ReadInt(e, "unitID", upgrade.unitID);
    ReadInt(e, "nextID", upgrade.nextID);
    ReadInt(e, "cost", upgrade.cost);
    ReadInt(e, "level", upgrade.level);
    ReadInt(e, "icon", upgrade.icon);
    ReadInt(e, "rankCost", upgrade.rankCost);
    ReadString(e, "desc", upgrade.desc);
    // Must follow the reads of unitID, cost, level and desc, since it works from those fields.
    // With level 2, cost 150 and a known unit, "Lv %1|Cost %6" becomes "Lv 2", a line break and
    // "Cost 150". The result is plain text, so reloading units or bullets later does not change it
    // until this loader runs again.
    ParseUnitUpgradeDesc(upgrade);
    m_unitUpgrades[upgrade.id] = std::move(upgrade);
  });
}

bool DataCenter::LoadEnemyConfig() {
  m_enemies.clear();
  return ForEachRecord("Config/EnemyConfig.xml", [this](const XMLElement& e) {
    sEnemyInfo enemy;
    ReadInt(e, "id", enemy.id);
    ReadInt(e, "type", enemy.type);
    ReadFloat(e, "moveSpeed", enemy.moveSpeed);
    ReadFloat(e, "life", enemy.life);
    ReadFloat(e, "attackTime", enemy.attackTime);
    ReadFloat(e, "attackRate", enemy.attackRate);
    // An enemy record carries its own damage and has no bullet id, so no lookup in m_bullets is
    // involved.
    ReadFloat(e, "damage", enemy.damage);
    ReadInt(e, "money", enemy.money);
    ReadAttackRange(e, enemy.attackRange);
    enemy.collider = ParseCollider(e.Attribute("collider"));
    m_enemies[enemy.id] = std::move(enemy);
  });
}

bool DataCenter::LoadSpawnConfig() {
  m_spawns.clear();
  return ForEachRecord("Config/SpawnConfig.xml", [this](const XMLElement& e) {
    sSpawnInfo plan;
    ReadInt(e, "id", plan.id);
    // The file nests three levels: plan, wave, set. The callbacks may capture the locals by
    // reference because ForEachChild calls them before it returns and does not store them.
    ForEachChild(e, [&plan](const XMLElement& waveElement) {
      sSpawnInfo::sWaveInfo wave;
      ReadFloat(waveElement, "time", wave.time);
      ReadFloat(waveElement, "duration", wave.duration);
      ForEachChild(waveElement, [&wave](const XMLElement& setElement) {
        sSpawnInfo::sSetInfo set;
        ReadFloat(setElement, "delay", set.delay);
        ReadFloat(setElement, "duration", set.duration);
        // Goes through the array overload, so surplus times are dropped, while the two lists below
        // take however many values the file gives.
        AssignFirst(ReadFloats(setElement, "time"), set.time);
        set.enemyID = ReadInts(setElement, "enemyID");
        // Nothing here compares the length of this list with that of enemyID, so code that pairs
        // the two must check both sizes.
        set.posIndex = ReadInts(setElement, "posIndex");
        wave.sets.push_back(std::move(set));
      });
      // Moved only after the inner loop has added the sets; waves and sets therefore keep their
      // file order, and a wave without children is stored with an empty set list.
      plan.waves.push_back(std::move(wave));
    });
    m_spawns[plan.id] = std::move(plan);
  });
}

bool DataCenter::LoadItemUpgradeConfig() {
  m_itemUpgrades.clear();
  return ForEachRecord("Config/ItemUpgradeConfig.xml", [this](const XMLElement& e) {
    sItemUpgradeInfo item;
    ReadInt(e, "id", item.id);
    ReadInt(e, "nextID", item.nextID);
    ReadInt(e, "cost", item.cost);
    ReadInt(e, "level", item.level);
    ReadFloat(e, "time", item.time);
    ReadFloat(e, "damage", item.damage);
    ReadString(e, "name", item.name);
    // Stored as written: unlike a unit upgrade's description, it does not pass through
    // ParseUnitUpgradeDesc, so any '|' or %1 in it stays.
    ReadString(e, "desc", item.desc);
    m_itemUpgrades[item.id] = std::move(item);
  });
}
