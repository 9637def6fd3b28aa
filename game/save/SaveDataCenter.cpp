#include "save/SaveDataCenter.h"

#include <cstdint>
#include <cstring>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "save/CDataArchive.h"
#include "save/Md5.h"
#include "save/StoredInt.h"

std::unique_ptr<SaveDataCenter> SaveDataCenter::s_pInstance;

namespace {

constexpr int kPayloadCapacity = SaveDataCenter::kMaxStoredSize - SaveDataCenter::kDigestPartSize;
constexpr int kNewPlayerUnits[] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

void Scramble(uint8_t* bytes, size_t length) {
  XorCrypt(build::kSaveKey.data(), build::kSaveKey.size(), bytes, length);
}

void FireEvent(const char* name, void* userData) {
  engine::Core::instance().events().dispatchCustomEvent(name, userData);
}

// Reads count, then count records of `fields` ints each, exactly filling the payload; false on
// any shortfall, excess, or a count beyond `maxCount`.
template <typename Take>
bool ReadRecords(std::vector<uint8_t>& payload, int fields, int maxCount, const Take& take) {
  CDataArchive archive(payload.data(), static_cast<int>(payload.size()));
  int32_t count = 0;
  if (!stored::ReadInt(archive, count) || count < 0 || count > maxCount) return false;
  if (archive.GetLeftBufferLen() != count * fields * stored::kIntSize) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t record[2] = {};
    for (int field = 0; field < fields; ++field) {
      if (!stored::ReadInt(archive, record[field])) return false;
    }
    if (!take(record)) return false;
  }
  return true;
}

}  // namespace

SaveDataCenter* SaveDataCenter::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new SaveDataCenter);
  return s_pInstance.get();
}

void SaveDataCenter::ResetForTest() {
  s_pInstance.reset();
}

bool SaveDataCenter::Create() {
  return LoadGlobalData() && LoadUnitData() && LoadStageData();
}

sGlobalData* SaveDataCenter::GetGlobalData(bool current) {
  if (current) return &m_globalData;
  if (!m_masterCopy) return nullptr;
  MasterCopy plain = *m_masterCopy;
  Scramble(plain.data(), plain.size());
  m_globalData = stored::DecodeGlobalData(plain.data());
  return &m_globalData;
}

bool SaveDataCenter::SaveGlobalData(const sGlobalData* block) {
  if (block == nullptr) return false;
  MasterCopy master = stored::EncodeGlobalData(*block);
  const bool written = Store(kGlobalDataKey, master.data(), master.size());
  Scramble(master.data(), master.size());
  m_masterCopy = master;
  FireEvent("EVENT_GLOBALDATA_CHANGE", nullptr);
  return written;
}

void SaveDataCenter::SetMaxStageIndex(int index) {
  if (m_globalData.maxStageIndex >= index) return;
  sGlobalData* block = GetGlobalData(false);
  if (block == nullptr) block = &m_globalData;
  block->maxStageIndex = index;
  SaveGlobalData(block);
}

int SaveDataCenter::GetStageStar(int index) const {
  const auto it = m_stageStars.find(index);
  return it == m_stageStars.end() ? 0 : it->second;
}

void SaveDataCenter::SetStageStar(int index, int stars) {
  if (index < 0 || stars < 1 || stars > 3) return;
  const auto it = m_stageStars.find(index);
  if (it != m_stageStars.end()) {
    if (it->second >= stars) return;
  } else if (m_stageStars.size() >= static_cast<size_t>(kMaxStageCount)) {
    // Kept in memory, an entry too many would make every later save of the stars fail.
    return;
  }
  m_stageStars[index] = stars;
  SaveStageData();
}

void SaveDataCenter::ReplaceUnit(int oldID, int newID) {
  for (size_t position = 0; position < m_units.size(); ++position) {
    if (m_units[position] != oldID) continue;
    m_units[position] = newID;
    SaveUnitData();
    // The listeners read the position back out of the pointer-sized slot.
    const auto slot = static_cast<intptr_t>(position);
    FireEvent("replaceUnit", reinterpret_cast<void*>(slot));  // NOLINT(performance-no-int-to-ptr)
    return;
  }
}

bool SaveDataCenter::SaveUnitData() {
  uint8_t payload[kPayloadCapacity] = {};
  CDataArchive archive(payload, kPayloadCapacity);
  const auto count = static_cast<int32_t>(m_units.size());
  if (m_units.size() > static_cast<size_t>(kMaxUnitCount) || !stored::WriteInt(archive, count)) {
    return false;
  }
  for (const int32_t id : m_units) {
    if (!stored::WriteInt(archive, id)) return false;
  }
  return Store(kUnitDataKey, payload, static_cast<size_t>(archive.GetBufferOffset()));
}

bool SaveDataCenter::SaveStageData() {
  uint8_t payload[kPayloadCapacity] = {};
  CDataArchive archive(payload, kPayloadCapacity);
  const auto count = static_cast<int32_t>(m_stageStars.size());
  if (m_stageStars.size() > static_cast<size_t>(kMaxStageCount) ||
      !stored::WriteInt(archive, count)) {
    return false;
  }
  // The map is ordered, so the pairs go out in ascending stage index.
  for (const auto& [index, stars] : m_stageStars) {
    if (!stored::WriteInt(archive, index) || !stored::WriteInt(archive, stars)) return false;
  }
  return Store(kStageDataKey, payload, static_cast<size_t>(archive.GetBufferOffset()));
}

bool SaveDataCenter::LoadGlobalData() {
  std::optional<std::vector<uint8_t>> payload = Load(kGlobalDataKey);
  const bool sized = payload && payload->size() == static_cast<size_t>(stored::kGlobalDataSize);
  const sGlobalData block = sized ? stored::DecodeGlobalData(payload->data()) : sGlobalData{};
  if (!sized || block.version != 1) {
    InitGlobalData();
    return true;
  }
  m_globalData = block;
  MasterCopy master = stored::EncodeGlobalData(block);
  Scramble(master.data(), master.size());
  m_masterCopy = master;
  return true;
}

bool SaveDataCenter::LoadUnitData() {
  std::optional<std::vector<uint8_t>> payload = Load(kUnitDataKey);
  std::vector<int> units;
  const bool valid = payload && ReadRecords(*payload, 1, kMaxUnitCount, [&units](int32_t* id) {
                       units.push_back(*id);
                       return true;
                     });
  if (!valid) {
    InitUnitData();
    return true;
  }
  m_units = std::move(units);
  return true;
}

bool SaveDataCenter::LoadStageData() {
  std::optional<std::vector<uint8_t>> payload = Load(kStageDataKey);
  std::map<int, int> stars;
  const bool valid = payload && ReadRecords(*payload, 2, kMaxStageCount, [&stars](int32_t* pair) {
                       if (pair[0] < 0 || pair[1] < 1 || pair[1] > 3) return false;
                       stars[pair[0]] = pair[1];
                       return true;
                     });
  // A damaged value is left in the store until the next SaveStageData replaces it.
  m_stageStars = valid ? std::move(stars) : std::map<int, int>{};
  return true;
}

void SaveDataCenter::InitGlobalData() {
  m_globalData = sGlobalData{};
  for (int item = 0; item < 3; ++item) {
    m_globalData.itemNum[item] = 3;
    m_globalData.itemUpgradeID[item] = 1000 * (item + 1);
  }
  SaveGlobalData(&m_globalData);
}

void SaveDataCenter::InitUnitData() {
  m_units.assign(std::begin(kNewPlayerUnits), std::end(kNewPlayerUnits));
  SaveUnitData();
}

bool SaveDataCenter::Store(const char* key, const uint8_t* payload, size_t length) {
  const std::string digest = Md5::Of(payload, length);
  std::vector<uint8_t> value(digest.begin(), digest.end());
  value.push_back(0);
  value.insert(value.end(), payload, payload + length);
  Scramble(value.data() + kDigestPartSize, length);
  return engine::SettingsStore::shared().setBlob(key, value);
}

std::optional<std::vector<uint8_t>> SaveDataCenter::Load(const char* key) {
  std::vector<uint8_t> value = engine::SettingsStore::shared().getBlob(key);
  if (value.size() < static_cast<size_t>(kDigestPartSize) ||
      value.size() > static_cast<size_t>(kMaxStoredSize)) {
    return std::nullopt;
  }
  std::vector<uint8_t> payload(value.begin() + kDigestPartSize, value.end());
  Scramble(payload.data(), payload.size());
  const std::string digest = Md5::Of(payload.data(), payload.size());
  // The digest text must be exactly the 32 characters and their 0 byte.
  if (std::memcmp(value.data(), digest.c_str(), kDigestPartSize) != 0) return std::nullopt;
  return payload;
}
