/*
 * Feeds fuzzed bytes to SaveDataCenter as its three stored values and checks that loading them
 * gives progress within its limits. The input is cut into up to three payloads, which are sealed
 * or left raw and written to the emptied store before the centre is created. Snapshots then
 * compare the centre before and after a restart, first for the loaded progress and then for
 * changes made through its setters. ResetForTest comes before each Create, so what is compared has
 * come back through the store.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "FuzzTargets.h"
#include "app/Utils.h"
#include "engine/io/SettingsStore.h"
#include "save/Md5.h"
#include "save/SaveDataCenter.h"

namespace {

const char* const kKeys[] = {SaveDataCenter::kGlobalDataKey, SaveDataCenter::kUnitDataKey,
                             SaveDataCenter::kStageDataKey};

// The digest is taken over the plain payload, and only then is the payload scrambled in place. The
// 33 skipped bytes are the digest text and the 0 byte after it, which stay readable.
std::vector<uint8_t> Seal(const std::vector<uint8_t>& payload) {
  const std::string digest = Md5::Of(payload.data(), payload.size());
  std::vector<uint8_t> value(digest.begin(), digest.end());
  value.push_back(0);
  value.insert(value.end(), payload.begin(), payload.end());
  XorCrypt(build::kSaveKey.data(), build::kSaveKey.size(), value.data() + 33, payload.size());
  return value;
}

// Everything the centre holds, to compare two loads.
struct Snapshot {
  sGlobalData global;
  std::vector<int> units;
  std::vector<int> stars;

  static Snapshot Take() {
    SaveDataCenter* center = SaveDataCenter::GetInstance();
    Snapshot snapshot{*center->GetGlobalData(true), center->GetUnit(), {}};
    // Stars are compared for stages 0 to 299, the same range the stage number below is reduced to.
    for (int stage = 0; stage < 300; ++stage) snapshot.stars.push_back(center->GetStageStar(stage));
    return snapshot;
  }
  bool operator==(const Snapshot& other) const {
    return std::memcmp(&global, &other.global, sizeof global) == 0 && units == other.units &&
           stars == other.stars;
  }
};

}  // namespace

int FuzzSaveData(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Damaged copies kept aside would otherwise pile up across runs.
  engine::SettingsStore& store = EmptySettingsStore();
  const uint8_t sealMask = data[0];
  std::vector<uint8_t> stored[3];
  size_t at = 1;
  // `at` starts at 1 and never passes `size`, so `size - at` cannot wrap. A length larger than
  // what is left is clamped: length bytes 5, 0 with 3 bytes remaining give a 3-byte payload.
  for (int part = 0; part < 3 && size - at >= 2; ++part) {
    const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    std::vector<uint8_t> bytes(data + at + 2, data + at + 2 + length);
    at += 2 + length;
    // A first byte of 5 (binary 101) seals parts 0 and 2 and stores part 1 as it came.
    stored[part] = (sealMask >> part) & 1 ? Seal(bytes) : bytes;
    FUZZ_CHECK(store.setBlob(kKeys[part], stored[part]));
  }

  SaveDataCenter::ResetForTest();
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  FUZZ_CHECK(center->Create());
  FUZZ_CHECK(center->GetGlobalData(true)->version == 1);
  FUZZ_CHECK(center->GetGlobalData(false) != nullptr);
  const size_t units = center->GetUnit().size();
  FUZZ_CHECK(units <= static_cast<size_t>(SaveDataCenter::kMaxUnitCount));
  const Snapshot loaded = Snapshot::Take();
  for (int stars : loaded.stars) FUZZ_CHECK(stars >= 0 && stars <= 3);
  // A value refused at load is kept aside byte for byte.
  for (int part = 0; part < 3; ++part) {
    const std::string aside = std::string(kKeys[part]) + SaveDataCenter::kDamagedSuffix;
    if (store.contains(aside)) FUZZ_CHECK(store.getBlob(aside) == stored[part]);
  }

  // Whatever was accepted is now stored; a restart must read back the same progress.
  FUZZ_CHECK(center->SaveUnitData());
  FUZZ_CHECK(center->SaveStageData());
  SaveDataCenter::ResetForTest();
  FUZZ_CHECK(SaveDataCenter::GetInstance()->Create());
  FUZZ_CHECK(Snapshot::Take() == loaded);

  if (units > 0) {
    center = SaveDataCenter::GetInstance();
    const int first = center->GetUnit()[0];
    // Flipping the lowest bit always names a different id (12 becomes 13, 13 becomes 12), so the
    // replacement is a real change.
    FUZZ_CHECK(center->ReplaceUnit(first, first ^ 1));
    FUZZ_CHECK(
        center->SetStageStar(static_cast<int>(size % 300), 1 + static_cast<int>(sealMask % 3)));
    FUZZ_CHECK(center->SetMaxStageIndex(static_cast<int>(size)));
    const Snapshot changed = Snapshot::Take();
    SaveDataCenter::ResetForTest();
    FUZZ_CHECK(SaveDataCenter::GetInstance()->Create());
    FUZZ_CHECK(Snapshot::Take() == changed);
  }
  SaveDataCenter::ResetForTest();
  return 0;
}
