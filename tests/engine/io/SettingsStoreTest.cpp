/*
 * Exercises the settings store, a keyed store over SQLite, both in memory and on real files: round
 * trips, conversions, transactions, a killed writer, damaged, protected, foreign and locked files,
 * and the write hook. Values travel as one variant type, so put and get pick the typed setter or
 * getter from the alternative held, and one table of samples feeds several tests. File tests work
 * in a folder of their own and often open the file a second time, so that what they check comes
 * from the file and not from the live object. The clock source and the shared store are
 * process-wide, so the tests that set them hand them back with nullptr.
 */
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/Clock.h"

#include "support/KilledChild.h"
#include "support/LockHolder.h"
#include "support/OrdinaryUser.h"
#include "support/TestFolder.h"

namespace {

using engine::SettingsStore;
using Blob = std::vector<uint8_t>;
using Value = std::variant<int, bool, float, std::string, Blob>;

using engine::SettingsKeeping;
using engine::testing::TestFolder;

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the content is in the file when the function returns; an existing file is replaced.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Opening at the end makes tellg the file's size, then one read from the start fills the string. A
// file that cannot be opened reads as "", the same as an empty one.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string content(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  return content;
}

bool put(SettingsStore& store, const std::string& key, const Value& value) {
  // Each instantiation of the lambda keeps just the branch for its own type, so a bool goes to
  // setBool and never slips into setInt by conversion. The setter's verdict is passed on: false
  // means the write was refused.
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) return store.setInt(key, v);
        if constexpr (std::is_same_v<T, bool>) return store.setBool(key, v);
        if constexpr (std::is_same_v<T, float>) return store.setFloat(key, v);
        if constexpr (std::is_same_v<T, std::string>) return store.setString(key, v);
        if constexpr (std::is_same_v<T, Blob>) return store.setBlob(key, v);
      },
      value);
}

// Reads `key` with the getter of `kind`'s type.
Value get(const SettingsStore& store, const std::string& key, const Value& kind) {
  // Only the type held by `kind` counts, its value is ignored. The lambda names Value as its
  // return type because std::visit needs the same type from every alternative, while the getters
  // return different ones. No fallback is passed, so an absent key gives the getter's default.
  return std::visit(
      [&](const auto& v) -> Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) return store.getInt(key);
        if constexpr (std::is_same_v<T, bool>) return store.getBool(key);
        if constexpr (std::is_same_v<T, float>) return store.getFloat(key);
        if constexpr (std::is_same_v<T, std::string>) return store.getString(key);
        if constexpr (std::is_same_v<T, Blob>) return store.getBlob(key);
      },
      kind);
}

// The name serves both as the key under which the value is stored and as the trace in a failure
// message.
struct Case {
  const char* name;
  Value value;
};

// Names must stay unique: tests write the whole table into one store and compare the number of
// entries with the table's size. The explicit length 10 (4 + 1 + 5) carries "left\0right" past its
// NUL; without it the string would end at "left". The UTF-8 literal is split because "be" are hex
// digits and would be read into the escape before them.
const std::vector<Case>& everyKind() {
  static const std::vector<Case> cases = {
      {"int zero", 0},
      {"int negative", -12345},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"bool true", true},
      {"bool false", false},
      {"float fraction", 0.1f},
      {"float negative tiny", -std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"string empty", std::string()},
      {"string utf8", std::string("\xc3\x9c"
                                  "berall \xe2\x9c\x93")},
      {"string with nul", std::string("left\0right", 10)},
      {"string long", std::string(100000, 'x')},
      {"blob empty", Blob()},
      {"blob with zero bytes", Blob{0, 1, 0, 0, 255, 0}},
      {"blob large", Blob(70000, 0xa5)},
  };
  return cases;
}

TEST(SettingsStore, RoundTripsEveryKind) {
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  for (const Case& c : everyKind()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(put(*store, c.name, c.value));
    EXPECT_EQ(get(*store, c.name, c.value), c.value);
    // Matters for the empty string and the empty blob: they are stored values, not absent keys,
    // though a getter's default would look the same.
    EXPECT_TRUE(store->contains(c.name));
  }
}

// Copied entry by entry, every kind of value reads back the same from the copy.
TEST(SettingsStore, EntriesCopyEveryKindIntoAnotherStore) {
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  for (const Case& c : everyKind()) ASSERT_TRUE(put(*store, c.name, c.value));
  std::unique_ptr<SettingsStore> copy = SettingsStore::openInMemory();
  const std::vector<engine::SettingsEntry> entries = store->entries();
  // Equal counts show that no entry is missing or listed twice, which the copy alone would not
  // reveal for a repeated key.
  EXPECT_EQ(entries.size(), everyKind().size());
  for (const engine::SettingsEntry& entry : entries) {
    ASSERT_TRUE(copy->setEntry(entry)) << entry.key;
  }
  for (const Case& c : everyKind()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(get(*copy, c.name, c.value), c.value);
  }
}

TEST(SettingsStore, AbsentKeysGiveDefaults) {
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  ASSERT_TRUE(store->setInt("gone", 5));
  ASSERT_TRUE(store->remove("gone"));
  // Removing asks for the key to be gone afterwards, so a key that was never there counts as
  // success.
  EXPECT_TRUE(store->remove("never there"));

  for (const char* key : {"gone", "never there"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->contains(key));
    EXPECT_EQ(store->getInt(key), 0);
    EXPECT_EQ(store->getInt(key, 7), 7);
    EXPECT_FALSE(store->getBool(key));
    EXPECT_TRUE(store->getBool(key, true));
    EXPECT_EQ(store->getFloat(key), 0.0f);
    EXPECT_EQ(store->getFloat(key, 1.5f), 1.5f);
    EXPECT_EQ(store->getString(key), "");
    EXPECT_EQ(store->getString(key, "fallback"), "fallback");
    EXPECT_EQ(store->getBlob(key), Blob());
    EXPECT_EQ(store->getBlob(key, Blob{1, 2}), (Blob{1, 2}));
  }
}

TEST(SettingsStore, ConvertsBetweenKinds) {
  struct Conversion {
    const char* name;
    Value stored;
    Value read;
  };
  const Conversion conversions[] = {
      {"int as string", 42, std::string("42")},
      {"int as float", 42, 42.0f},
      {"int as bool", 2, true},
      {"bool as int", true, 1},
      {"float as int truncates", -2.75f, -2},
      {"float as bool", 0.5f, true},
      {"numeric string as int", std::string("17"), 17},
      {"other string as int", std::string("abc"), 0},
      {"string as blob", std::string("hi"), Blob{'h', 'i'}},
  };
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  for (const Conversion& c : conversions) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(put(*store, c.name, c.stored));
    // `read` does two jobs: its type selects the getter and its value is the expected result. For
    // "float as int truncates", -2.75f goes in through setFloat and getInt must give -2, cut
    // towards zero and not rounded to -3.
    EXPECT_EQ(get(*store, c.name, c.read), c.read);
  }
}

TEST(SettingsStore, RefusesNan) {
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  ASSERT_TRUE(store->setFloat("volume", 0.25f));
  // SQLite stores a bound NaN as NULL, so it could not come back as the float it was. The refusal
  // must also leave the earlier 0.25 in place, a value that is exact in binary and can be compared
  // with ==.
  EXPECT_FALSE(store->setFloat("volume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(store->getFloat("volume"), 0.25f);
}

TEST(SettingsStore, KeepsValuesAfterReopening) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  {
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    ASSERT_EQ(store->path(), file);
    for (const Case& c : everyKind()) ASSERT_TRUE(put(*store, c.name, c.value)) << c.name;
  }
  // The first store is destroyed at the end of its block, so these values can come only from the
  // file. A sound file must not count as recovered either.
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  EXPECT_FALSE(store->wasRecovered());
  for (const Case& c : everyKind()) EXPECT_EQ(get(*store, c.name, c.value), c.value) << c.name;
}

// A writer process killed part way through a burst of writes of long values, then every value
// read back: each is one the writer wrote whole, old or new.
void KillAWriterDuringABurst(SettingsStore::Commits commits) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  constexpr int kKeys = 16;
  auto keyName = [](int key) { return "key" + std::to_string(key); };
  // Long values, so that a torn write would show as a mismatch against the expected text.
  auto valueFor = [](int round, int key) {
    // The prefix lets a reader rebuild the whole expected text from the value alone: round 2, key
    // 3 gives "r2k3:" and 3000 times 'f' ('a' + 5). The next round uses another letter, so a mix
    // of two rounds cannot match.
    return "r" + std::to_string(round) + "k" + std::to_string(key) + ":" +
           std::string(3000, static_cast<char>('a' + (round + key) % 26));
  };
  {
    // Round 0 gives every key a whole value before the writer starts, and the block closes this
    // connection before the child opens its own.
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    for (int key = 0; key < kKeys; ++key)
      ASSERT_TRUE(store->setString(keyName(key), valueFor(0, key)));
  }

  // The child's own connection; it writes round after round until it is killed.
  const engine::testing::KilledChild writer = engine::testing::killDuringBurst(
      [&](const std::function<void()>& underWay) {
        // The commit mode under test applies to this writer alone; the opens before and after it
        // use the default.
        std::unique_ptr<SettingsStore> store =
            SettingsStore::open(file, SettingsStore::kDefaultLockWaitMs, commits);
        for (int round = 1; round < 1000000; ++round) {
          for (int key = 0; key < kKeys; ++key) {
            // _exit leaves at once, without running the destructors and exit handlers that the
            // child shares with the test process.
            if (!store->setString(keyName(key), valueFor(round, key))) _exit(2);
          }
          // Reported once, when every key already holds its round 2 value. The check below that
          // the last key is at round 2 or later rests on this.
          if (round == 2) underWay();
        }
      },
      std::chrono::milliseconds(20));
  ASSERT_TRUE(writer.started) << "the writer stopped before two rounds, exit " << writer.exitCode;
  ASSERT_TRUE(writer.killed) << "the writer was not killed part way, exit " << writer.exitCode;

  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  EXPECT_FALSE(store->wasRecovered());
  std::vector<int> rounds;
  for (int key = 0; key < kKeys; ++key) {
    const std::string value = store->getString(keyName(key));
    // If the prefix cannot be parsed, round stays -1 and the expected text starts with "r-1",
    // which no written value does, so an empty or torn value fails the comparison. The expected
    // text uses the loop's key, so a value filed under the wrong key fails too.
    int round = -1;
    int readKey = -1;
    std::sscanf(value.c_str(), "r%dk%d:", &round, &readKey);
    EXPECT_EQ(value, valueFor(round, key)) << keyName(key);
    rounds.push_back(round);
  }
  // Keys were written in order, so from the first key on the rounds can only step down by one.
  EXPECT_GE(rounds.back(), 2);
  EXPECT_GE(rounds.back(), rounds.front() - 1);
  // A writer killed in round 9 after key 4 leaves keys 0 to 4 at 9 and the rest at 8: never rising
  // from key to key, and at most one round apart.
  for (int key = 1; key < kKeys; ++key) EXPECT_LE(rounds[key], rounds[key - 1]) << keyName(key);
}

TEST(SettingsStore, KilledWriterLeavesEveryValueOldOrNew) {
  KillAWriterDuringABurst(SettingsStore::Commits::Synced);
}

// A store that does not wait for the disk loses nothing to a killed process either: only a crash
// of the machine could lose its last commits.
TEST(SettingsStore, KilledUnsyncedWriterLeavesEveryValueOldOrNew) {
  KillAWriterDuringABurst(SettingsStore::Commits::Unsynced);
}

TEST(SettingsStore, DamagedFileIsPutAsideAndReplaced) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  std::string garbage;
  // 37 is odd, so the bytes run through all 256 values before repeating. The first is 11, so the
  // content cannot pass for SQLite's header text.
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) % 256));
  writeFile(file, garbage);
  // The aside name the clock gives is taken already, so a fresh one must be picked.
  const std::string earlier = file + ".damaged-1700000000";
  writeFile(earlier, "an earlier damaged file");

  // The reading is cut to whole seconds, 1700000000, which gives exactly the name taken above; the
  // damaged file must therefore go to that name with "-1" added. The source is reset right after
  // the open, so that the fixed time reaches nothing else.
  engine::Clock::setSource([] { return 1700000000.75; });
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  engine::Clock::setSource(nullptr);

  EXPECT_TRUE(store->wasRecovered());
  EXPECT_EQ(store->path(), file);
  EXPECT_EQ(store->keeping(), SettingsKeeping::File);
  EXPECT_NE(store->warning().find(file + " was damaged (it is not a database)"), std::string::npos)
      << store->warning();
  EXPECT_NE(store->warning().find(earlier + "-1"), std::string::npos) << store->warning();
  EXPECT_EQ(store->getInt("coins", 9), 9);
  // Neither damaged file may be lost: the earlier one is not overwritten and the new one is moved
  // with its bytes unchanged.
  EXPECT_EQ(readFile(earlier), "an earlier damaged file");
  EXPECT_EQ(readFile(earlier + "-1"), garbage);

  ASSERT_TRUE(store->setInt("coins", 3));
  store.reset();
  store = SettingsStore::open(file);
  EXPECT_FALSE(store->wasRecovered());
  EXPECT_EQ(store->getInt("coins"), 3);
}

TEST(SettingsStore, UnusableLocationFallsBackToMemory) {
  TestFolder folder;
  std::unique_ptr<SettingsStore> store = SettingsStore::open(folder.path("missing/settings.db"));
  // An empty path says that no file stands behind the store. The missing folder is not created,
  // and the store still takes and returns values.
  EXPECT_TRUE(store->path().empty());
  EXPECT_FALSE(store->wasRecovered());
  EXPECT_EQ(store->keeping(), SettingsKeeping::Memory);
  EXPECT_NE(store->warning().find("its folder does not exist"), std::string::npos)
      << store->warning();
  ASSERT_TRUE(store->setString("name", "Ada"));
  EXPECT_EQ(store->getString("name"), "Ada");
}

TEST(SettingsStore, TransactionLandsAllOrNothing) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  // Both keys get the same number, so a transaction that landed by half would show as gold
  // differing from stage. After a refused first write the second is not tried.
  auto both = [&store](int value) {
    return store->setInt("gold", value) && store->setInt("stage", value);
  };
  ASSERT_TRUE(both(1));
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  struct Attempt {
    const char* name;
    std::function<bool()> writes;
    bool committed;
  };
  // A body that writes and then gives up.
  auto thenGiveUp = [](bool /*wrote*/) { return false; };
  // The attempts run in order on one store, each starting from what the one before left. Each
  // writes a number of its own, so a value that leaked out of an attempt that was not committed
  // can be traced to it.
  const Attempt attempts[] = {
      {"both written", [&] { return both(2); }, true},
      {"given up", [&] { return thenGiveUp(both(3)); }, false},
      {"a refused write refuses the later ones",
       [&] {
         // Once one write is refused, the transaction refuses the rest, even a valid setInt. The
         // body returns true when all three go as expected, so it is the store that turns the
         // commit down.
         const bool gold = store->setInt("gold", 4);
         const bool refused = !store->setFloat("volume", kNan);
         const bool stage = store->setInt("stage", 4);
         return gold && refused && !stage;
       },
       false},
      {"a refused write ignored by the body",
       [&] {
         // Dropping the result does not clear the refusal: the writes of 5 come after it and do
         // not land either.
         static_cast<void>(store->setFloat("volume", kNan));
         return both(5);
       },
       false},
      {"an inner transaction that gives up",
       [&] {
         // The body returns true here, yet nothing is kept: an inner transaction has no rollback
         // of its own, so its giving up dooms the outer one, including the 6 written before it
         // began.
         return store->setInt("gold", 6) &&
                !store->transaction([&] { return thenGiveUp(both(6)); });
       },
       false},
      {"an inner transaction joins", [&] { return store->transaction([&] { return both(7); }); },
       true},
  };
  int expected = 1;
  for (const Attempt& c : attempts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store->transaction(c.writes), c.committed);
    // The expected value moves only on a commit: from 1 it goes 2, 2, 2, 2, 2, 7 over the six
    // attempts. After a commit gold is taken from the store, so the stage check shows whether both
    // writes landed.
    if (c.committed) expected = store->getInt("gold");
    EXPECT_EQ(store->getInt("gold"), expected);
    EXPECT_EQ(store->getInt("stage"), expected);
    EXPECT_FALSE(store->contains("volume"));
  }
  EXPECT_EQ(expected, 7);
  // Outside a transaction every write stands alone again.
  EXPECT_FALSE(store->setFloat("volume", kNan));
  EXPECT_TRUE(store->setInt("gold", 8));

  // The new store opens the file before the assignment destroys the old one, so two connections
  // exist for a moment. It works because no transaction is left open.
  store = SettingsStore::open(file);
  EXPECT_EQ(store->getInt("gold"), 8);
  EXPECT_EQ(store->getInt("stage"), 7);
}

// The files a player may not write: their values are read and they are left exactly as they were.
TEST(SettingsStore, UnwritableFileIsReadIntoMemoryAndLeftAlone) {
  struct Protection {
    const char* name;
    std::filesystem::perms fileMode;
    std::filesystem::perms folderMode;
    const char* reason;
  };
  using std::filesystem::perms;
  const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
  const perms readWrite = readOnly | perms::owner_write | perms::group_write | perms::others_write;
  // The execute bits stay, since a folder without them cannot be entered and the file could not
  // even be read. A writable file in such a folder is still unusable for writing, as SQLite must
  // create its journal beside the database.
  const perms folderReadOnly =
      readOnly | perms::owner_exec | perms::group_exec | perms::others_exec;
  const Protection protections[] = {
      {"read-only file", readOnly, perms::all, "the file is read-only"},
      {"read-only folder", readWrite, folderReadOnly, "its folder is read-only"},
  };
  for (const Protection& c : protections) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    const std::string data = folder.path("data");
    std::filesystem::create_directories(data);
    const std::string file = data + "/settings.db";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its bytes are taken for the later comparison.
    SettingsStore::open(file)->setInt("gold", 250);
    const std::string before = readFile(file);
    std::filesystem::permissions(file, c.fileMode);
    std::filesystem::permissions(data, c.folderMode);
    {
      // Permission bits do not hold back root, so the checks run as an ordinary user. The stores
      // are declared after `user` and are thus destroyed before it.
      engine::testing::OrdinaryUser user;
      ASSERT_TRUE(user.active());
      std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
      EXPECT_EQ(store->keeping(), SettingsKeeping::MemoryCopy);
      EXPECT_EQ(store->path(), file);
      EXPECT_FALSE(store->wasRecovered());
      EXPECT_EQ(store->warning(),
                file + " cannot be written (" + c.reason +
                    "): its settings are read, and changes are kept in memory only");
      EXPECT_EQ(store->getInt("gold"), 250);
      EXPECT_TRUE(store->transaction([&] { return store->setInt("gold", 300); }));
      EXPECT_EQ(store->getInt("gold"), 300);
      // A file the folder cannot take is not made either.
      const std::unique_ptr<SettingsStore> fresh = SettingsStore::open(data + "/other.db");
      // With only the file protected, the folder takes a new one and the store is kept in it. In
      // the read-only folder there is no file to read either, hence Memory and not MemoryCopy.
      EXPECT_EQ(fresh->keeping(),
                c.folderMode == folderReadOnly ? SettingsKeeping::Memory : SettingsKeeping::File);
    }
    std::filesystem::permissions(data, perms::owner_all);
    EXPECT_EQ(readFile(file), before);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
      ++entries;
    }
    // The number depends on the case: the read-only file has other.db beside it, the read-only
    // folder does not. At least one entry shows that the name check above had something to look
    // at.
    EXPECT_GE(entries, 1);
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
    // 250 and not 300: the change made under protection stayed in memory.
    EXPECT_EQ(SettingsStore::open(file)->getInt("gold"), 250);
  }
}

TEST(SettingsStore, DamagedFileThatCannotBePutAsideStaysWhereItIs) {
  TestFolder folder;
  const std::string data = folder.path("data");
  std::filesystem::create_directories(data);
  const std::string file = data + "/settings.db";
  writeFile(file, std::string(4096, 'x'));
  // Renaming a file needs write permission on its folder, not on the file, so this is what keeps
  // the damaged file from being put aside.
  std::filesystem::permissions(
      data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  {
    engine::testing::OrdinaryUser user;
    ASSERT_TRUE(user.active());
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    // Nothing could be read from the file, so this is Memory and not MemoryCopy; and as no fresh
    // file took its place, it does not count as recovered.
    EXPECT_EQ(store->keeping(), SettingsKeeping::Memory);
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_EQ(store->warning(), file +
                                    " is damaged (it is not a database) and cannot be put "
                                    "aside: settings are kept in memory only");
    EXPECT_TRUE(store->setInt("gold", 1));
  }
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
  EXPECT_EQ(readFile(file), std::string(4096, 'x'));
}

// The fixture is a sound SQLite file of another program: settings(name TEXT, data BLOB), one row.
TEST(SettingsStore, ADatabaseOfAnotherShapeIsLeftAlone) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  const std::string foreign =
      readFile(std::string(VARNOK_TEST_FIXTURES) + "/settings/foreign-table.db");
  // An unreadable fixture would come back as "", and SQLite takes an empty file for a new
  // database, so the test would go on with a different case.
  ASSERT_FALSE(foreign.empty());
  writeFile(file, foreign);
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  EXPECT_EQ(store->keeping(), SettingsKeeping::Memory);
  // The file is sound, only its table differs, so it must not be treated as damaged and moved
  // away.
  EXPECT_FALSE(store->wasRecovered());
  EXPECT_EQ(store->warning(), file +
                                  " cannot be used (its settings table is not the game's): "
                                  "settings are kept in memory only");
  EXPECT_TRUE(store->setInt("gold", 2));
  store.reset();
  EXPECT_EQ(readFile(file), foreign);
}

TEST(SettingsStore, FileHeldByAnotherProcessIsReadIntoMemory) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  SettingsStore::open(file)->setInt("gold", 40);
  engine::testing::LockHolder other(file);
  ASSERT_TRUE(other.hold());

  // The short lock wait of 50 ms keeps the test from sitting out the default one.
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file, 50);
  EXPECT_EQ(store->keeping(), SettingsKeeping::MemoryCopy);
  EXPECT_NE(store->warning().find("(another process is using it)"), std::string::npos)
      << store->warning();
  EXPECT_EQ(store->getInt("gold"), 40);
  // Accepted, but into the copy in memory: once the lock is released and the file opened anew,
  // gold is still 40.
  EXPECT_TRUE(store->setInt("gold", 41));
  other.release();
  store.reset();
  store = SettingsStore::open(file);
  EXPECT_EQ(store->keeping(), SettingsKeeping::File);
  EXPECT_TRUE(store->warning().empty()) << store->warning();
  EXPECT_EQ(store->getInt("gold"), 40);
}

TEST(SettingsStore, WritesWhileAnotherProcessHoldsTheLockAreRefused) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  engine::testing::LockHolder other(file);
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file, 50);
  // Unlike in the test above, the lock is taken after the open, so the store is bound to its file.
  // It then refuses writes rather than switching to memory, reads on meanwhile, and writes again
  // once the lock is gone.
  ASSERT_EQ(store->keeping(), SettingsKeeping::File);
  ASSERT_TRUE(store->setInt("gold", 1));
  ASSERT_TRUE(other.hold());
  EXPECT_FALSE(store->setInt("gold", 2));
  EXPECT_FALSE(store->transaction([&] { return store->setInt("gold", 3); }));
  EXPECT_EQ(store->getInt("gold"), 1);
  other.release();
  EXPECT_TRUE(store->setInt("gold", 4));
  EXPECT_EQ(store->getInt("gold"), 4);
}

// All values go in one write, or none: a transaction that gives up and a write lock held
// elsewhere both leave every value, and the emptied file reopens empty.
TEST(SettingsStore, RemoveAllEmptiesTheStoreInOneWrite) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  engine::testing::LockHolder other(file);
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file, 50);
  for (const Case& c : everyKind()) ASSERT_TRUE(put(*store, c.name, c.value));
  const std::size_t all = everyKind().size();

  // The negation turns a successful removal into a body that gives up, so the emptying has to be
  // rolled back.
  EXPECT_FALSE(store->transaction([&] { return !store->removeAll(); }));
  EXPECT_EQ(store->entries().size(), all);
  ASSERT_TRUE(other.hold());
  EXPECT_FALSE(store->removeAll());
  EXPECT_EQ(store->entries().size(), all);
  other.release();

  EXPECT_TRUE(store->removeAll());
  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(store->removeAll());
  store = SettingsStore::open(file);
  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(store->setInt("gold", 1));
  EXPECT_EQ(store->getInt("gold"), 1);
}

TEST(SettingsStore, SharedStoreIsInMemoryUntilReplaced) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  // Starts from a known state, whatever store was shared before. Asking for the shared store then
  // yields one in memory.
  SettingsStore::setShared(nullptr);
  EXPECT_TRUE(SettingsStore::shared().path().empty());
  ASSERT_TRUE(SettingsStore::shared().setInt("stage", 4));

  SettingsStore::setShared(SettingsStore::open(file));
  EXPECT_EQ(SettingsStore::shared().path(), file);
  // Replacing the shared store carries nothing over: the stage written to the old one is gone.
  EXPECT_FALSE(SettingsStore::shared().contains("stage"));
  // Lets go of the file before the folder, which is destroyed at the end of the test.
  SettingsStore::setShared(nullptr);
}

// Another program's trigger on the file refuses one key, part way through a batch.
void refuseNewKey(const std::string& file, const std::string& key) {
  // A trigger is part of the database file, so it also binds the connection the store opens later.
  // RAISE(ABORT) undoes only the statement that hit it and leaves a surrounding transaction open,
  // so rows written by earlier statements are the store's to roll back.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = '" + key +
                          "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
}

TEST(SettingsStore, StringBatchesAreStoredWholeOrNotAtAll) {
  TestFolder folder;
  const std::string file = folder.path("settings.db");
  {
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    ASSERT_TRUE(store->setStrings({{"a", "old a"}, {"c", "old c"}}));
    EXPECT_TRUE(store->setStrings({}));
  }
  refuseNewKey(file, "b");
  std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
  // The refused key stands in the middle: "a" shows that what came before it is undone, "c" that
  // nothing after it is stored.
  EXPECT_FALSE(store->setStrings({{"a", "new a"}, {"b", "new b"}, {"c", "new c"}}));
  EXPECT_EQ(store->getString("a"), "old a");
  EXPECT_FALSE(store->contains("b"));
  EXPECT_EQ(store->getString("c"), "old c");

  ASSERT_TRUE(store->setStrings({{"a", "new a"}, {"c", "new c"}})) << "the store writes on";
  store = SettingsStore::open(file);
  EXPECT_EQ(store->getString("a"), "new a");
  EXPECT_EQ(store->getString("c"), "new c");
}

// The hook hears each write's key before the write reaches the file: what it reads is still the
// value before. Reads are not heard.
TEST(SettingsStore, TheHookHearsEveryWriteBeforeItIsMade) {
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  std::vector<std::string> heard;
  // The hook reads from the very store that is about to write, so reading must work from inside
  // it, also within a transaction.
  store->setBeforeWrite(
      [&](const std::string& key) { heard.push_back(key + "=" + store->getString("a", "none")); });
  ASSERT_TRUE(store->setString("a", "1"));
  EXPECT_EQ(store->getInt("b"), 0);
  ASSERT_TRUE(store->transaction([&] { return store->setInt("b", 2) && store->remove("a"); }));
  ASSERT_TRUE(store->setString("c", "3"));
  ASSERT_TRUE(store->removeAll());
  // Read in order: "b=1" comes from inside the transaction, "a=1" shows the removal not yet made,
  // and the read of b adds nothing. removeAll is heard once for each key still stored, b and c,
  // and not as a single write.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"a=none", "b=1", "a=1", "c=none", "b=none", "c=none"}));
}

}  // namespace
