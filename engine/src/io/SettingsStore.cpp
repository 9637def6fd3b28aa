#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4, "ints are stored and clamped as 32-bit values");

constexpr const char* kLogTag = "SettingsStore";
// Long enough to wait out another process's write, short enough not to stall a start-up.
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside a database; a journal left behind would be replayed into a new file.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

void logSqlite(const char* what, int code, sqlite3* db) {
  logDebug(kLogTag, "%s: %s (%d)", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(code), code);
}

int bindKey(sqlite3_stmt* statement, const std::string& key) {
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Steps the cached lookup for one key and resets it on scope exit, so that no read transaction
// stays open between calls (an open one would hold back WAL checkpoints).
class KeyLookup {
 public:
  KeyLookup(sqlite3_stmt* statement, const std::string& key) : statement_(statement) {
    if (!statement_) return;
    int code = bindKey(statement_, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement_);
    found_ = code == SQLITE_ROW;
    if (!found_ && code != SQLITE_DONE) logSqlite("read", code, sqlite3_db_handle(statement_));
  }
  ~KeyLookup() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  KeyLookup(const KeyLookup&) = delete;
  KeyLookup& operator=(const KeyLookup&) = delete;

  bool found() const { return found_; }
  bool hasValue() const { return found_ && sqlite3_column_type(statement_, 0) != SQLITE_NULL; }

 private:
  sqlite3_stmt* statement_;
  bool found_ = false;
};

template <typename BindValue>
bool runWrite(sqlite3_stmt* statement, const std::string& key, BindValue bindValue) {
  if (!statement) return false;
  int code = bindKey(statement, key);
  if (code == SQLITE_OK) code = bindValue(statement);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  const bool done = code == SQLITE_DONE;
  if (!done) logSqlite("write", code, sqlite3_db_handle(statement));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

// Runs a pragma and gives the text of its first row (empty when it has none).
int pragmaFirstRow(sqlite3* db, const char* sql, std::string* firstRow) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(statement.get());
  firstRow->clear();
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (text) firstRow->assign(text);
    return SQLITE_OK;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool pathTaken(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Errors that say nothing about the file's health: such a file is left where it is.
bool isTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// Renames the file and its side files to a name not yet in use; false if the file stayed.
bool putAside(const std::string& file) {
  const std::string base =
      file + ".damaged-" + std::to_string(static_cast<long long>(Clock::now()));
  auto nameTaken = [](const std::string& name) {
    return pathTaken(name) || std::any_of(std::begin(kSideFiles), std::end(kSideFiles),
                                          [&](const char* side) { return pathTaken(name + side); });
  };
  std::string aside = base;
  for (int n = 1; nameTaken(aside); ++n) aside = base + "-" + std::to_string(n);

  std::error_code error;
  fs::rename(file, aside, error);
  if (error) {
    logDebug(kLogTag, "cannot put %s aside: %s", file.c_str(), error.message().c_str());
    return false;
  }
  for (const char* side : kSideFiles) {
    if (!pathTaken(file + side)) continue;
    fs::rename(file + side, aside + side, error);
    if (error) {
      logDebug(kLogTag, "cannot put %s%s aside: %s", file.c_str(), side, error.message().c_str());
    }
  }
  logDebug(kLogTag, "damaged settings file put aside as %s", aside.c_str());
  return true;
}

std::unique_ptr<SettingsStore>& sharedSlot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::connect(const std::string& location, int* failure) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  sqlite3* rawDb = nullptr;
  int code = sqlite3_open_v2(location.c_str(), &rawDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  store->db_.reset(rawDb);  // SQLite may hand back a handle even when opening fails
  sqlite3* db = rawDb;
  auto fail = [&](const char* what, int why) {
    logSqlite(what, why, db);
    *failure = why;
    return nullptr;
  };
  if (code != SQLITE_OK) return fail("open", code);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A write-protected file opens read-only, which would fail every setter later.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("open for writing", SQLITE_READONLY);

  std::string answer;
  code = pragmaFirstRow(db, "PRAGMA quick_check", &answer);
  if (code != SQLITE_OK) return fail("quick check", code);
  if (answer != "ok") {
    logDebug(kLogTag, "quick check of %s: %s", location.c_str(), answer.c_str());
    *failure = SQLITE_CORRUPT;
    return nullptr;
  }
  // WAL with synchronous=FULL syncs the log at every commit: durable writes, one sync each.
  code = pragmaFirstRow(db, "PRAGMA journal_mode=WAL", &answer);
  if (code != SQLITE_OK) return fail("journal mode", code);
  if (answer != "wal" && answer != "memory") {
    logDebug(kLogTag, "journal mode of %s stays %s", location.c_str(), answer.c_str());
  }
  code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail("synchronous", code);
  code = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)",
                      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail("create table", code);

  // Preparing against the table checks its shape too: the upsert needs key to be its key.
  const std::pair<Statement*, const char*> statements[] = {
      {&store->select_, "SELECT value FROM settings WHERE key = ?1"},
      {&store->upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->erase_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    slot->reset(raw);
    if (code != SQLITE_OK) return fail("prepare", code);
  }
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& file) {
  // SQLite reads this one name as a request for memory, which would silently lose every write.
  const std::string location = file == ":memory:" ? "./:memory:" : file;
  int failure = SQLITE_OK;
  std::unique_ptr<SettingsStore> store = connect(location, &failure);
  bool recovered = false;
  if (!store && !isTransient(failure) && pathTaken(location) && putAside(location)) {
    recovered = true;
    store = connect(location, &failure);
  }
  if (!store) {
    logDebug(kLogTag, "settings kept in memory only: %s cannot be used", file.c_str());
    store = openInMemory();
    store->recovered_ = recovered;
    return store;
  }
  store->path_ = file;
  store->recovered_ = recovered;
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  int failure = SQLITE_OK;
  std::unique_ptr<SettingsStore> store = connect(":memory:", &failure);
  // Only out of memory gets here: a store without a database, giving defaults and refusing writes.
  if (!store) store.reset(new SettingsStore());
  return store;
}

SettingsStore& SettingsStore::shared() {
  std::unique_ptr<SettingsStore>& store = sharedSlot();
  if (!store) store = openInMemory();
  return *store;
}

void SettingsStore::setShared(std::unique_ptr<SettingsStore> store) {
  sharedSlot() = std::move(store);
}

int SettingsStore::getInt(const std::string& key, int def) const {
  const KeyLookup lookup(select_.get(), key);
  if (!lookup.hasValue()) return def;
  const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
  return static_cast<int>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
  const KeyLookup lookup(select_.get(), key);
  if (!lookup.hasValue()) return def;
  // Read as a real so that a stored 0.5 counts as true rather than truncating to 0.
  return sqlite3_column_double(select_.get(), 0) != 0.0;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
  const KeyLookup lookup(select_.get(), key);
  if (!lookup.hasValue()) return def;
  return static_cast<float>(sqlite3_column_double(select_.get(), 0));
}

std::string SettingsStore::getString(const std::string& key, std::string def) const {
  const KeyLookup lookup(select_.get(), key);
  if (!lookup.hasValue()) return def;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
  const int size = sqlite3_column_bytes(select_.get(), 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<uint8_t> SettingsStore::getBlob(const std::string& key,
                                            std::vector<uint8_t> def) const {
  const KeyLookup lookup(select_.get(), key);
  if (!lookup.hasValue()) return def;
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(select_.get(), 0));
  const int size = sqlite3_column_bytes(select_.get(), 0);
  return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

bool SettingsStore::setInt(const std::string& key, int value) {
  return runWrite(upsert_.get(), key, [value](sqlite3_stmt* statement) {
    return sqlite3_bind_int(statement, 2, value);
  });
}

bool SettingsStore::setBool(const std::string& key, bool value) {
  return setInt(key, value ? 1 : 0);
}

bool SettingsStore::setFloat(const std::string& key, float value) {
  if (std::isnan(value)) return false;
  return runWrite(upsert_.get(), key, [value](sqlite3_stmt* statement) {
    return sqlite3_bind_double(statement, 2, static_cast<double>(value));
  });
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
  return runWrite(upsert_.get(), key, [&value](sqlite3_stmt* statement) {
    return sqlite3_bind_text64(statement, 2, value.data(), value.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  });
}

bool SettingsStore::setBlob(const std::string& key, const std::vector<uint8_t>& value) {
  return runWrite(upsert_.get(), key, [&value](sqlite3_stmt* statement) {
    // A null pointer would bind NULL, so an empty blob is bound as a zero-length one.
    if (value.empty()) return sqlite3_bind_zeroblob(statement, 2, 0);
    return sqlite3_bind_blob64(statement, 2, value.data(), value.size(), SQLITE_STATIC);
  });
}

bool SettingsStore::setStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  if (!db_) return false;
  sqlite3* db = db_.get();
  int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    logSqlite("begin", code, db);
    return false;
  }
  bool written = true;
  for (const auto& [key, value] : values) {
    written = setString(key, value);
    if (!written) break;
  }
  if (written) {
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    logSqlite("commit", code, db);
  }
  // After a failed COMMIT the transaction may still be open; rolling back ends it either way.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SettingsStore::contains(const std::string& key) const {
  return KeyLookup(select_.get(), key).found();
}

bool SettingsStore::remove(const std::string& key) {
  return runWrite(erase_.get(), key, [](sqlite3_stmt*) { return SQLITE_OK; });
}

}  // namespace engine
