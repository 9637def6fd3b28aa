// io: the key/value settings store, kept in one SQLite database file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One stored value as it is kept: its key, SQLite's storage class ('i' integer, 'f' real,
// 's' text, 'b' blob, 'n' null) and its bytes (a number as its decimal text).
struct SettingsEntry {
  std::string key;
  char type = 'n';
  std::string value;
};

// Where a store's writes go.
enum class SettingsKeeping {
  File,        // into the database file, durably
  MemoryCopy,  // the file's values were read, but it cannot be written: writes stay in memory
  Memory,      // nothing could be read from a file: the store starts empty and lives in memory
};

// Int, bool, float, string and binary values under string keys, in one table
// settings(key TEXT PRIMARY KEY, value). Each setter is a single autocommit statement on a WAL
// database with synchronous=FULL, so a write is all or nothing, and once a setter returns true
// the value survives a killed process or a power cut.
//
// A value read as another type than it was stored as converts by SQLite's rules: a number read
// as a string gives its decimal text, text read as a number gives its leading number (or 0), a
// float read as an int truncates toward zero, anything read as a blob gives its text bytes. Ints
// beyond 32 bits (written by other tools) clamp; a bool is true for any non-zero number.
//
// Main thread only: one connection whose statements are cached and reused without locking.
class SettingsStore {
 public:
  // Long enough to wait out another process's write, short enough not to stall a start-up.
  static constexpr int kDefaultLockWaitMs = 2000;

  // Opens or creates the database at `file`; always gives a usable store. Only a damaged file
  // (SQLite reports it is not a database, or it fails its quick check) is renamed to
  // "<file>.damaged-<unix seconds>" ("-1", "-2"... appended when taken), never deleted, and a
  // fresh database is made in its place. A sound file that cannot be written (read-only file or
  // folder, another process holding its write lock) is read into memory and left untouched:
  // keeping() is MemoryCopy. Either case, or a file that cannot be used at all, logs one warning
  // naming the file and the reason, also kept in warning().
  //
  // A write waits up to `lockWaitMs` for another process's write lock before it fails. Synced,
  // each commit waits until it is on the disk (stored progress); Unsynced, none does, for a store
  // whose folder goes with the run: transactions stay whole, and only a crash of the machine (not
  // of the process) may lose the last ones.
  enum class Commits { Synced, Unsynced };
  static std::unique_ptr<SettingsStore> open(const std::string& file,
                                             int lockWaitMs = kDefaultLockWaitMs,
                                             Commits commits = Commits::Synced);
  // A store that lives and dies with the object.
  static std::unique_ptr<SettingsStore> openInMemory();

  // The process-wide store: in memory until the player installs its file with setShared().
  static SettingsStore& shared();
  // Replaces the shared store; null puts a fresh in-memory one in its place at the next shared().
  // References taken from shared() before the call dangle after it.
  static void setShared(std::unique_ptr<SettingsStore> store);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // True when open() put a damaged file aside.
  bool wasRecovered() const { return recovered_; }
  // The database file whose values the store holds; empty for a store that began empty in memory.
  const std::string& path() const { return path_; }
  SettingsKeeping keeping() const { return keeping_; }
  // The warning open() logged about the file; empty when there was none.
  const std::string& warning() const { return warning_; }

  // Each getter gives `def` when the key is absent, holds NULL, or cannot be read.
  int getInt(const std::string& key, int def = 0) const;
  bool getBool(const std::string& key, bool def = false) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, std::string def = {}) const;
  std::vector<uint8_t> getBlob(const std::string& key, std::vector<uint8_t> def = {}) const;

  // Each setter gives false when the write failed; the key then keeps its previous value.
  bool setInt(const std::string& key, int value);
  bool setBool(const std::string& key, bool value);
  // NaN is refused (false): SQLite would store it as NULL.
  bool setFloat(const std::string& key, float value);
  // Strings and blobs may hold any bytes, 0 included.
  bool setString(const std::string& key, const std::string& value);
  bool setBlob(const std::string& key, const std::vector<uint8_t>& value);
  // Several strings in one transaction: all are stored or, on false, none (every key keeps its
  // previous value). An empty list succeeds.
  bool setStrings(const std::vector<std::pair<std::string, std::string>>& values);

  bool contains(const std::string& key) const;
  // Every stored value, by key; empty when nothing can be read.
  std::vector<SettingsEntry> entries() const;
  // Stores the entry with its own storage class; false when it cannot be written.
  bool setEntry(const SettingsEntry& entry);
  // False when the write failed; removing an absent key succeeds.
  bool remove(const std::string& key);
  // Removes every value in one write: all are gone or, on false, none is. The write hook hears
  // each key that was there.
  bool removeAll();

  // Runs `writes` as one transaction: every write made inside lands, or none does. `writes`
  // returns false to give up. Once one write inside has failed, the later ones are refused too.
  // True only when everything was committed (a failed write or commit is undone and gives false).
  // A call inside `writes` joins the outer transaction; its failure fails the outer one.
  [[nodiscard]] bool transaction(const std::function<bool()>& writes);

  // Called with the key before each write of it goes to the database, so that a log of the
  // writes can be made durable ahead of them; empty for none.
  void setBeforeWrite(std::function<void(const std::string& key)> hook) {
    beforeWrite_ = std::move(hook);
  }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SettingsStore() = default;
  // Opens `location` for writing and readies the table and statements; null with `*failure` set
  // (an SQLite result code) when any step fails.
  static std::unique_ptr<SettingsStore> connect(const std::string& location, int lockWaitMs,
                                                Commits commits, int* failure);
  // A memory store holding a copy of the values in the file at `location`; null when the file
  // cannot be read.
  static std::unique_ptr<SettingsStore> copyIntoMemory(const std::string& location, int lockWaitMs);
  // Readies the table and statements on an open database; an SQLite result code.
  int prepare();
  // Checks that a running transaction may take another write.
  bool writable() const;
  // Runs one statement of a write; marks the running transaction failed when it fails.
  template <typename BindValue>
  bool write(sqlite3_stmt* statement, const std::string& key, BindValue bindValue);

  // Declared first so that it closes after the statements are finalized.
  Database db_;
  Statement select_;
  Statement upsert_;
  Statement erase_;
  std::string path_;
  std::string warning_;
  SettingsKeeping keeping_ = SettingsKeeping::Memory;
  bool recovered_ = false;
  // Nesting depth of transaction() calls, and whether a write inside the running one failed.
  int transactionDepth_ = 0;
  bool transactionFailed_ = false;
  std::function<void(const std::string&)> beforeWrite_;
};

}  // namespace engine
