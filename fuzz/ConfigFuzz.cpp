/*
 * Runs one configuration loader on arbitrary file contents and then probes the lookups. The first
 * byte picks the loader and the rest is split into up to three texts, which are held in memory
 * under the names the loaders open. The data centre is reset before and after, so that one input
 * cannot affect the next.
 */
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "config/DataCenter.h"
#include "engine/io/FileReader.h"

namespace {

using Loader = bool (DataCenter::*)();
struct LoaderFile {
  Loader load;
  const char* file;
};
// The order matters: the first input byte indexes this table, and kUnitUpgrade must stay the index
// of the unit upgrade entry.
const LoaderFile kLoaders[] = {
    {&DataCenter::LoadStringResConfig, "StringResConfig.xml"},
    {&DataCenter::LoadStageConfig, "StageConfig.xml"},
    {&DataCenter::LoadUnitConfig, "UnitConfig.xml"},
    {&DataCenter::LoadBulletConfig, "BulletConfig.xml"},
    {&DataCenter::LoadUnitUpgradeConfig, "UnitUpgradeConfig.xml"},
    {&DataCenter::LoadEnemyConfig, "EnemyConfig.xml"},
    {&DataCenter::LoadSpawnConfig, "SpawnConfig.xml"},
    {&DataCenter::LoadItemUpgradeConfig, "ItemUpgradeConfig.xml"},
};
constexpr size_t kUnitUpgrade = 4;

// The loaders read through the file reader, which holds each input in memory.
void HoldFile(const char* name, const std::string& text) {
  engine::FileReader::shared().setOverlayFile(std::string("Config/") + name,
                                              std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int FuzzConfig(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The divisor is the table's length; a first byte of 12 gives 4, the unit upgrades.
  const LoaderFile& target = kLoaders[data[0] % 8];
  const std::vector<std::string> files = SplitAtNul(data + 1, size - 1, 3);

  DataCenter::ResetForTest();
  DataCenter* center = DataCenter::GetInstance();
  // Unit upgrades are loaded on top of units and bullets, so those come first. Their results are
  // ignored, since either text may be malformed.
  if (&target == &kLoaders[kUnitUpgrade]) {
    HoldFile("UnitConfig.xml", files[1]);
    HoldFile("BulletConfig.xml", files[2]);
    center->LoadUnitConfig();
    center->LoadBulletConfig();
  }
  HoldFile(target.file, files[0]);
  const bool loaded = (center->*target.load)();
  // Only text that is not XML fails, and nothing fails with an empty file accepted.
  if (files[0].empty()) FUZZ_CHECK(!loaded);
  // Covers negative ids and small ones, whether or not the file defined them.
  for (int id = -2; id < 4; ++id) {
    if (const sUnitUpgradeInfo* upgrade = center->GetUnitUpgradeInfo(id)) {
      FUZZ_CHECK(upgrade->desc.find('|') == std::string::npos);
    }
    if (const sSpawnInfo* plan = center->GetSpawnInfo(id)) FUZZ_CHECK(plan->id == id);
    if (const sUnitInfo* unit = center->GetUnitInfo(id)) FUZZ_CHECK(unit->id == id);
    // These lookups have no result to compare; they only have to return.
    center->GetStageInfo(id);
    center->GetEnemyInfo(id);
    center->GetBulletInfo(id);
    center->GetItemUpgradeInfo(id);
  }
  DataCenter::ResetForTest();
  engine::FileReader::shared().clearOverlay();
  return 0;
}
