/*
 * Keeps the player's progress as three stored values (global block, unit list, stage stars), each
 * with a copy in memory. Store puts an MD5 text before the payload and scrambles the payload; Load
 * undoes this and refuses a mismatch. The global block also has a scrambled master copy, from
 * which changes start and which SaveGlobalData replaces only once the store has accepted the new
 * block. Changes to several values go through RunTransaction, which restores the memory copies on
 * failure and holds events back until success. Create loads all three and comes first.
 */
#include "save/SaveDataCenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "save/CDataArchive.h"
#include "save/Md5.h"
#include "save/StoredInt.h"

std::unique_ptr<SaveDataCenter> SaveDataCenter::s_pInstance;

namespace {

constexpr const char* kLogTag = "SaveData";
constexpr int kPayloadCapacity = SaveDataCenter::kMaxStoredSize - SaveDataCenter::kDigestPartSize;
constexpr int kNewPlayerUnits[] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

engine::SettingsStore& Settings() {
  return engine::SettingsStore::shared();
}

// Names the file in a warning, or says there is none.
std::string Where() {
  const std::string& path = Settings().path();
  return path.empty() ? std::string("the settings kept in memory") : path;
}

// Works in place and in both directions: Load and GetGlobalData call it to undo what Store and
// ScrambledBlock did.
void Scramble(uint8_t* bytes, size_t length) {
  XorCrypt(build::kSaveKey.data(), build::kSaveKey.size(), bytes, length);
}

// The block as the master copy holds it.
stored::GlobalDataBytes ScrambledBlock(const sGlobalData& block) {
  stored::GlobalDataBytes bytes = stored::EncodeGlobalData(block);
  Scramble(bytes.data(), bytes.size());
  return bytes;
}

sGlobalData NewPlayerBlock() {
  sGlobalData block;
  // The three items start with upgrade ids 1000, 2000 and 3000; fields not set here keep the
  // defaults of sGlobalData.
  for (int item = 0; item < 3; ++item) {
    block.itemNum[item] = 3;
    block.itemUpgradeID[item] = 1000 * (item + 1);
  }
  return block;
}

// Reads count, then count records of `fields` ints each, exactly filling the payload; false on
// any shortfall, excess, or a count beyond `maxCount`.
template <typename Take>
bool ReadRecords(std::vector<uint8_t>& payload, int fields, int maxCount, const Take& take) {
  CDataArchive archive(payload.data(), static_cast<int>(payload.size()));
  int32_t count = 0;
  if (!stored::ReadInt(archive, count) || count < 0 || count > maxCount) return false;
  // The count was bounded first, which keeps this product small. With count 3 and two fields,
  // exactly 6 ints must be left.
  if (archive.GetLeftBufferLen() != count * fields * stored::kIntSize) return false;
  for (int32_t i = 0; i < count; ++i) {
    // Two slots, so callers may ask for at most 2 fields per record.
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

// The loaders return true even when they fall back to a new player's values, so one damaged value
// does not stop the next from loading.
bool SaveDataCenter::Create() {
  return LoadGlobalData() && LoadUnitData() && LoadStageData();
}

// Both modes return the address of m_globalData. Asking for the stored block decodes the master
// copy over it, so edits made through an earlier pointer and not saved are lost.
sGlobalData* SaveDataCenter::GetGlobalData(bool current) {
  if (current) return &m_globalData;
  if (!m_masterCopy) return nullptr;
  MasterCopy plain = *m_masterCopy;
  Scramble(plain.data(), plain.size());
  m_globalData = stored::DecodeGlobalData(plain.data());
  return &m_globalData;
}

// The starting point of a change: the block as the master copy holds it, or the one in memory
// while there is no master copy. Edits land in m_globalData, so they must be followed by
// SaveGlobalData, which stores them or takes them back.
sGlobalData* SaveDataCenter::StoredGlobalData() {
  sGlobalData* block = GetGlobalData(false);
  return block != nullptr ? block : &m_globalData;
}

bool SaveDataCenter::SaveGlobalData(const sGlobalData* block) {
  if (block == nullptr) return false;
  const MasterCopy plain = stored::EncodeGlobalData(*block);
  if (!Store(kGlobalDataKey, plain.data(), plain.size())) {
    // Takes back edits the caller made in m_globalData by decoding the unchanged master copy over
    // them; without a master copy it changes nothing.
    GetGlobalData(false);
    return false;
  }
  m_masterCopy = ScrambledBlock(*block);
  FireEvent("EVENT_GLOBALDATA_CHANGE", nullptr);
  return true;
}

bool SaveDataCenter::SetMaxStageIndex(int index) {
  // The index only rises: with 9 reached, setting 4 succeeds without a write.
  if (m_globalData.maxStageIndex >= index) return true;
  sGlobalData* block = StoredGlobalData();
  block->maxStageIndex = index;
  return SaveGlobalData(block);
}

int SaveDataCenter::GetStageStar(int index) const {
  const auto it = m_stageStars.find(index);
  return it == m_stageStars.end() ? 0 : it->second;
}

bool SaveDataCenter::SetStageStar(int index, int stars) {
  // Values out of range are ignored yet reported as success, so they do not make RecordWin give up
  // its transaction.
  if (index < 0 || stars < 1 || stars > 3) return true;
  const auto it = m_stageStars.find(index);
  if (it != m_stageStars.end()) {
    if (it->second >= stars) return true;
  } else if (m_stageStars.size() >= static_cast<size_t>(kMaxStageCount)) {
    // Kept in memory, an entry too many would make every later save of the stars fail.
    return true;
  }
  const std::map<int, int> before = m_stageStars;
  m_stageStars[index] = stars;
  if (SaveStageData()) return true;
  m_stageStars = before;
  return false;
}

bool SaveDataCenter::ReplaceUnit(int oldID, int newID) {
  const auto entry = std::find(m_units.begin(), m_units.end(), oldID);
  // A missing unit counts as success, with no write and no event. BuyUnitUpgrade therefore looks
  // for it first, or the player would pay for nothing.
  if (entry == m_units.end()) return true;
  *entry = newID;
  if (!SaveUnitData()) {
    *entry = oldID;
    return false;
  }
  // The listeners read the position back out of the pointer-sized slot.
  const auto slot = static_cast<intptr_t>(entry - m_units.begin());
  FireEvent("replaceUnit", reinterpret_cast<void*>(slot));  // NOLINT(performance-no-int-to-ptr)
  return true;
}

bool SaveDataCenter::RunTransaction(const std::function<bool()>& change) {
  // Remembers a body that gave up, so that only a refusal by the store is logged.
  auto run = [this, &change] {
    const bool done = change();
    if (!done) m_transactionGaveUp = true;
    return done;
  };
  // A nested call leaves the snapshot and the held events to the outermost one. When it fails, the
  // outer body must return false as well for the memory copies to be restored.
  if (m_transactionDepth > 0) {
    ++m_transactionDepth;
    const bool done = Settings().transaction(run);
    --m_transactionDepth;
    return done;
  }
  sProgress before = Progress();
  const int refusedBefore = m_refusedWrites;
  m_transactionGaveUp = false;
  m_pendingEvents.clear();
  ++m_transactionDepth;
  const bool done = Settings().transaction(run);
  --m_transactionDepth;
  std::vector<sPendingEvent> events;
  // Moved to a local list before dispatching, so a listener may start a transaction of its own
  // without disturbing the loop below.
  events.swap(m_pendingEvents);
  if (!done) {
    Restore(std::move(before));
    // Store logs its own refusals, and a body that gave up is not the store's doing; only a
    // transaction refused as a whole is left to report here.
    if (!m_transactionGaveUp && m_refusedWrites == refusedBefore) {
      engine::logWarning(kLogTag, "progress not saved: %s refused the transaction",
                         Where().c_str());
    }
    return false;
  }
  for (const sPendingEvent& event : events) {
    engine::Core::instance().events().dispatchCustomEvent(event.name, event.userData);
  }
  return true;
}

bool SaveDataCenter::RecordWin(const sWinReward& reward) {
  return RunTransaction([this, &reward] {
    // Winning stage 4 raises the highest index to at least 5 and keeps the better star count.
    if (!SetMaxStageIndex(reward.stage + 1) || !SetStageStar(reward.stage, reward.stars)) {
      return false;
    }
    // Fetched after SetMaxStageIndex, so the prize is added to a block that already holds the
    // raised index.
    sGlobalData* block = StoredGlobalData();
    block->money += reward.prize;
    if (!SaveGlobalData(block)) return false;
    return reward.unlockID <= 0 || ReplaceUnit(reward.unlockID, reward.nextID);
  });
}

bool SaveDataCenter::BuyUnitUpgrade(int oldID, int newID, int cost) {
  // A negative cost is refused because subtracting it would add money.
  if (cost < 0 || StoredGlobalData()->money < cost) return false;
  if (std::find(m_units.begin(), m_units.end(), oldID) == m_units.end()) return false;
  // If the payment is refused after the unit was replaced, the transaction puts the old unit back
  // in memory and drops the held replaceUnit event.
  return RunTransaction([this, oldID, newID, cost] {
    if (!ReplaceUnit(oldID, newID)) return false;
    sGlobalData* block = StoredGlobalData();
    block->money -= cost;
    return SaveGlobalData(block);
  });
}

bool SaveDataCenter::BuyItemUpgrade(int item, int nextID, int cost) {
  if (item < 0 || item > 2 || cost < 0) return false;
  // Money and upgrade id sit in the same block, so a single save keeps or refuses both and no
  // transaction is needed.
  sGlobalData* block = StoredGlobalData();
  if (block->money < cost) return false;
  block->money -= cost;
  block->itemUpgradeID[item] = nextID;
  return SaveGlobalData(block);
}

bool SaveDataCenter::SaveEnergy(int lives, int refillBeginTime) {
  sGlobalData* block = StoredGlobalData();
  block->energyUnitNum = lives;
  block->refillBeginTime = refillBeginTime;
  return SaveGlobalData(block);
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
  // Only the written part is stored, since ReadRecords refuses trailing bytes: 8 units give one
  // count and 8 ids, 9 ints in all.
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
  bool present = false;
  std::optional<std::vector<uint8_t>> payload = Load(kGlobalDataKey, &present);
  const bool sized = payload && payload->size() == static_cast<size_t>(stored::kGlobalDataSize);
  const sGlobalData block = sized ? stored::DecodeGlobalData(payload->data()) : sGlobalData{};
  // A missing value, a failed digest, a wrong size and a version other than 1 all end in a reset;
  // present tells ResetValue whether there is an old value to keep aside.
  if (!sized || block.version != 1) {
    if (!ResetValue(kGlobalDataKey, present, &SaveDataCenter::InitGlobalData)) {
      // The game plays on with a new player's values, which later saves may still store.
      m_globalData = NewPlayerBlock();
      m_masterCopy = ScrambledBlock(m_globalData);
    }
    return true;
  }
  m_globalData = block;
  m_masterCopy = ScrambledBlock(block);
  return true;
}

bool SaveDataCenter::LoadUnitData() {
  bool present = false;
  std::optional<std::vector<uint8_t>> payload = Load(kUnitDataKey, &present);
  // Read into a local list, so a value that turns out bad halfway never reaches m_units.
  std::vector<int> units;
  const bool valid = payload && ReadRecords(*payload, 1, kMaxUnitCount, [&units](int32_t* id) {
                       units.push_back(*id);
                       return true;
                     });
  if (!valid) {
    // A failed reset has rolled m_units back to its earlier content, so the starting units are
    // assigned again, this time in memory only.
    if (!ResetValue(kUnitDataKey, present, &SaveDataCenter::InitUnitData)) {
      m_units.assign(std::begin(kNewPlayerUnits), std::end(kNewPlayerUnits));
    }
    return true;
  }
  m_units = std::move(units);
  return true;
}

bool SaveDataCenter::LoadStageData() {
  bool present = false;
  std::optional<std::vector<uint8_t>> payload = Load(kStageDataKey, &present);
  std::map<int, int> stars;
  const bool valid = payload && ReadRecords(*payload, 2, kMaxStageCount, [&stars](int32_t* pair) {
                       // One bad pair refuses the whole value; an index that appears twice keeps
                       // its last star count.
                       if (pair[0] < 0 || pair[1] < 1 || pair[1] > 3) return false;
                       stars[pair[0]] = pair[1];
                       return true;
                     });
  // A damaged value stays in the store until the next SaveStageData replaces it, so its copy is
  // kept at once.
  if (!valid && present) KeepDamaged(kStageDataKey);
  m_stageStars = valid ? std::move(stars) : std::map<int, int>{};
  return true;
}

bool SaveDataCenter::InitGlobalData() {
  m_globalData = NewPlayerBlock();
  return SaveGlobalData(&m_globalData);
}

bool SaveDataCenter::InitUnitData() {
  m_units.assign(std::begin(kNewPlayerUnits), std::end(kNewPlayerUnits));
  return SaveUnitData();
}

bool SaveDataCenter::ResetValue(const char* key, bool damaged, bool (SaveDataCenter::*reset)()) {
  // The damaged value is copied aside before the reset writes over it; if the copy is refused, the
  // reset does not run.
  return RunTransaction(
      [this, key, damaged, reset] { return (!damaged || KeepDamaged(key)) && (this->*reset)(); });
}

bool SaveDataCenter::ResetProgress() {
  return RunTransaction([this] {
    // All three values are copied before the first is overwritten, and one refused copy stops the
    // reset.
    for (const char* key : {kGlobalDataKey, kUnitDataKey, kStageDataKey}) {
      if (!KeepBeforeReset(key)) return false;
    }
    const sGlobalData before = m_globalData;
    m_globalData = NewPlayerBlock();
    // Lives and refill time carry over, so a reset neither refills nor costs lives.
    m_globalData.energyUnitNum = before.energyUnitNum;
    m_globalData.refillBeginTime = before.refillBeginTime;
    // Emptied before SaveStageData, which then stores a count of 0 instead of removing the value.
    m_stageStars.clear();
    return SaveGlobalData(&m_globalData) && InitUnitData() && SaveStageData();
  });
}

bool SaveDataCenter::KeepBeforeReset(const char* key) {
  engine::SettingsStore& store = Settings();
  const std::string side = std::string(key) + kBeforeResetSuffix;
  // With no value to copy, an older copy is removed, so the side key never shows the state before
  // some earlier reset.
  const bool kept = store.contains(key) ? store.setBlob(side, store.getBlob(key))
                                        : !store.contains(side) || store.remove(side);
  if (!kept) {
    engine::logWarning(kLogTag, "progress not reset: %s refused the copy \"%s\"", Where().c_str(),
                       side.c_str());
  }
  return kept;
}

bool SaveDataCenter::KeepDamaged(const char* key) {
  engine::SettingsStore& store = Settings();
  const std::string base = std::string(key) + kDamagedSuffix;
  std::string side = base;
  // Earlier copies are not overwritten: the first takes the plain suffix, the next ones add "-2",
  // "-3" and so on.
  for (int n = 2; store.contains(side); ++n) side = base + "-" + std::to_string(n);
  if (!store.setBlob(side, store.getBlob(key))) {
    engine::logWarning(kLogTag, "\"%s\" in %s failed its check and could not be kept aside", key,
                       Where().c_str());
    return false;
  }
  engine::logWarning(kLogTag,
                     "\"%s\" in %s failed its check: kept as \"%s\", and a new player's "
                     "values take its place",
                     key, Where().c_str(), side.c_str());
  return true;
}

void SaveDataCenter::FireEvent(const char* name, void* userData) {
  if (m_transactionDepth > 0) {
    // The raw pointer is held until the outermost transaction ends, so it must carry a plain
    // value, as replaceUnit does, or point to something that lives that long.
    m_pendingEvents.push_back({name, userData});
    return;
  }
  engine::Core::instance().events().dispatchCustomEvent(name, userData);
}

SaveDataCenter::sProgress SaveDataCenter::Progress() const {
  return {m_masterCopy, m_globalData, m_units, m_stageStars};
}

void SaveDataCenter::Restore(sProgress progress) {
  m_masterCopy = progress.masterCopy;
  m_globalData = progress.globalData;
  m_units = std::move(progress.units);
  m_stageStars = std::move(progress.stageStars);
}

bool SaveDataCenter::Store(const char* key, const uint8_t* payload, size_t length) {
  // Taken over the plain payload, which is why Load unscrambles before it compares.
  const std::string digest = Md5::Of(payload, length);
  std::vector<uint8_t> value(digest.begin(), digest.end());
  value.push_back(0);
  value.insert(value.end(), payload, payload + length);
  // Only the payload is scrambled; the digest text and its 0 byte stay as they are.
  Scramble(value.data() + kDigestPartSize, length);
  if (Settings().setBlob(key, value)) return true;
  ++m_refusedWrites;
  engine::logWarning(kLogTag, "progress not saved: %s refused \"%s\"", Where().c_str(), key);
  return false;
}

std::optional<std::vector<uint8_t>> SaveDataCenter::Load(const char* key, bool* present) {
  // An empty value counts as absent, so no damaged copy is made of it.
  std::vector<uint8_t> value = Settings().getBlob(key);
  *present = !value.empty();
  // Checked before the payload is cut out, since a shorter value would put the start of the range
  // past its end. A value of exactly the digest's size passes with an empty payload, which the
  // loaders then refuse.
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
