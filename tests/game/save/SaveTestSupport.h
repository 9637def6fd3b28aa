// Helpers of the save data's tests: stored values as the game writes them, a settings file of
// the test's own, and a counter of custom events.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/SettingsStore.h"
#include "save/Md5.h"
#include "save/SaveDataCenter.h"
#include "save/StoredInt.h"
#include "support/LockHolder.h"
#include "support/TestFolder.h"

namespace save::testing {

using engine::SettingsStore;

using Bytes = std::vector<uint8_t>;
// Stored integers: 4 bytes each, least significant first.
inline Bytes Ints(std::initializer_list<int32_t> values) {
  Bytes bytes(values.size() * 4);
  uint8_t* out = bytes.data();
  for (const int32_t value : values) {
    stored::PutInt(out, value);
    out += 4;
  }
  return bytes;
}

inline Bytes Scrambled(Bytes bytes) {
  XorCrypt(build::kSaveKey.data(), build::kSaveKey.size(), bytes.data(), bytes.size());
  return bytes;
}

// A stored value as the game writes it: digest text, 0, scrambled payload.
inline Bytes Sealed(const Bytes& payload, const std::string& digest) {
  Bytes value(digest.begin(), digest.end());
  value.push_back(0);
  const Bytes scrambled = Scrambled(payload);
  value.insert(value.end(), scrambled.begin(), scrambled.end());
  return value;
}

inline Bytes Sealed(const Bytes& payload) {
  return Sealed(payload, Md5::Of(payload.data(), payload.size()));
}

inline Bytes StoredPayload(const char* key) {
  const Bytes value = SettingsStore::shared().getBlob(key);
  if (value.size() < 33) return {};
  return Scrambled(Bytes(value.begin() + 33, value.end()));
}

// A settings database file of the test's own, installed as the shared store; Restart() closes it
// and starts the centre again on the reopened file, as a new process would. With a rival, another
// process stands ready to hold the file's write lock (Rival().hold()), and writes wait for it
// only briefly.
class SaveStore {
 public:
  explicit SaveStore(bool withRival = false) : file_(folder_.path("settings.db")) {
    if (withRival) rival_ = std::make_unique<engine::testing::LockHolder>(file_);
    engine::Core::reset();
    Restart();
  }
  ~SaveStore() {
    SaveDataCenter::ResetForTest();
    SettingsStore::setShared(nullptr);
    engine::Core::reset();
  }
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  SaveDataCenter* Restart() {
    Close();
    return Open();
  }
  // Lets a test change the file while the game is not running.
  void Close() {
    SaveDataCenter::ResetForTest();
    SettingsStore::setShared(nullptr);
  }
  SaveDataCenter* Open() {
    SettingsStore::setShared(
        SettingsStore::open(file_, rival_ ? kRivalLockWaitMs : SettingsStore::kDefaultLockWaitMs));
    SaveDataCenter* center = SaveDataCenter::GetInstance();
    EXPECT_TRUE(center->Create());
    return center;
  }
  void Edit(const char* key, const Bytes& value) {
    Close();
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file_);
    ASSERT_TRUE(store->setBlob(key, value));
  }
  const std::string& File() const { return file_; }
  engine::testing::LockHolder& Rival() { return *rival_; }

 private:
  static constexpr int kRivalLockWaitMs = 50;

  engine::testing::TestFolder folder_;
  std::string file_;
  std::unique_ptr<engine::testing::LockHolder> rival_;
};

// Counts the custom events of one name and keeps the last user data.
class EventCounter {
 public:
  explicit EventCounter(const char* name)
      : listener_(engine::CustomListener::create(name, [this](void* data) {
          ++count;
          last = reinterpret_cast<intptr_t>(data);
        })) {
    engine::Core::instance().events().addListener(listener_, 1);
  }
  ~EventCounter() { engine::Core::instance().events().removeListener(listener_.get()); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int count = 0;
  intptr_t last = -1;

 private:
  engine::RefPtr<engine::CustomListener> listener_;
};

}  // namespace save::testing
