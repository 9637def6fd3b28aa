/*
 * Keeps the game's design data in one lazily created object and answers lookups on it. Create
 * passes to Refresh, which chains the loaders; they fill the containers that the Get methods read,
 * stages by position and the rest by key. The loaders also call back into the two parsers here:
 * ParseCollider turns shape text into records, and ParseUnitUpgradeDesc writes unit and bullet
 * numbers into a description, so it needs those two maps filled beforehand.
 */
#include "config/DataCenter.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/Utils.h"

std::unique_ptr<DataCenter> DataCenter::s_pInstance;

namespace {

// Truncation toward zero that stays defined for any float (NaN gives 0, the rest clamps).
int TruncateToInt(float value) {
  // NaN compares false with everything, so without this test it would pass both range checks and
  // reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  // As a float, the largest int rounds up to 2147483648, which no longer fits; hence >= and not >.
  // The next lower float, 2147483520, converts exactly.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

// Six significant digits without trailing zeros: 0.5, 1.25, 300.
std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The unit kinds that strike themselves instead of firing bullets: shields, fire and lasers.
bool StrikesDirectly(int unitType) {
  switch (unitType) {
    case 3:
    case 4:
    case 11:
    case 12:
    case 15:
    case 16:
      return true;
    default:
      return false;
  }
}

template <typename Record>
const Record* Find(const std::map<int, Record>& records, int id) {
  const auto it = records.find(id);
  return it == records.end() ? nullptr : &it->second;
}

}  // namespace

DataCenter* DataCenter::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new DataCenter);
  return s_pInstance.get();
}

void DataCenter::ResetForTest() {
  s_pInstance.reset();
}

bool DataCenter::Create() {
  return Refresh();
}

bool DataCenter::Refresh() {
  // The && chain means a failure leaves the failing loader's container empty and the later ones as
  // they were before the call.
  return LoadStringResConfig() && LoadStageConfig() && LoadUnitConfig() && LoadBulletConfig() &&
         LoadUnitUpgradeConfig() && LoadEnemyConfig() && LoadSpawnConfig() &&
         LoadItemUpgradeConfig();
}

const sStageInfo* DataCenter::GetStageInfo(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_stages.size()) return nullptr;
  return &m_stages[static_cast<size_t>(index)];
}

const sUnitInfo* DataCenter::GetUnitInfo(int id) const {
  return Find(m_units, id);
}

const sUnitUpgradeInfo* DataCenter::GetUnitUpgradeInfo(int id) const {
  return Find(m_unitUpgrades, id);
}

const sEnemyInfo* DataCenter::GetEnemyInfo(int id) const {
  return Find(m_enemies, id);
}

const sBulletInfo* DataCenter::GetBulletInfo(int id) const {
  return Find(m_bullets, id);
}

const sSpawnInfo* DataCenter::GetSpawnInfo(int id) const {
  return Find(m_spawns, id);
}

const sItemUpgradeInfo* DataCenter::GetItemUpgradeInfo(int id) const {
  return Find(m_itemUpgrades, id);
}

const std::string& DataCenter::GetStringResInfo(const std::string& id) const {
  // Static because the caller receives a reference, which must outlive this call.
  static const std::string s_empty;
  const auto it = m_stringRes.find(id);
  return it == m_stringRes.end() ? s_empty : it->second;
}

std::vector<ColliderShape::sColliderInfo> DataCenter::ParseCollider(const char* text) {
  std::vector<ColliderShape::sColliderInfo> shapes;
  if (text == nullptr) return shapes;
  // Both split alike, so numbers[i] is token i read as a number.
  const std::vector<std::string> tokens = Func_Split(text, ',');
  const std::vector<float> numbers = Fun_Split_Float(text, ',');
  const auto number = [&numbers](size_t i) { return i < numbers.size() ? numbers[i] : 0.0f; };
  for (size_t i = 0; i < tokens.size(); ++i) {
    ColliderShape::sColliderInfo shape;
    if (tokens[i] == "box") {
      shape.type = 0;
      shape.rect = engine::Rect(number(i + 1), number(i + 2), number(i + 3), number(i + 4));
      // Skips the four numbers just read; the loop's own ++i then lands on the next word. In
      // "box,0,0,40,60,circle,5,1,2" i goes from 0 to 4, then 5, where "circle" stands.
      i += 4;
    } else if (tokens[i] == "circle") {
      shape.type = 1;
      shape.radius = number(i + 1);
      shape.pos = engine::Vec2(number(i + 2), number(i + 3));
      i += 3;
    }
    shapes.push_back(shape);
  }
  return shapes;
}

void DataCenter::ParseUnitUpgradeDesc(sUnitUpgradeInfo& record) const {
  std::string lines;
  const std::vector<std::string> pieces = Func_Split(record.desc, '|');
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) lines += '\n';
    lines += pieces[i];
  }
  record.desc = std::move(lines);

  // A locked record names no unit; a stray unit record under id 0 must not fill it in.
  const sUnitInfo* unit = record.unitID > 0 ? GetUnitInfo(record.unitID) : nullptr;
  if (unit == nullptr) return;
  std::string& desc = record.desc;
  // The inserted numbers contain no '%', so one replacement cannot create a placeholder for a
  // later one.
  ReplaceString(desc, "%1", std::to_string(record.level));
  ReplaceString(desc, "%2", std::to_string(TruncateToInt(unit->life)));
  ReplaceString(desc, "%4", FloatText(unit->attackTime));
  ReplaceString(desc, "%5", FloatText(unit->attackRange.length));
  ReplaceString(desc, "%6", std::to_string(record.cost));
  // %3 is the damage of whatever does the hitting: the unit itself or its bullet. If the bullet id
  // is unknown, %3 stays in the text.
  if (StrikesDirectly(unit->type)) {
    ReplaceString(desc, "%3", std::to_string(TruncateToInt(unit->damage)));
  } else if (const sBulletInfo* bullet = GetBulletInfo(unit->bulletID)) {
    ReplaceString(desc, "%3", std::to_string(TruncateToInt(bullet->damage)));
  }
}
