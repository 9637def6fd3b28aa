#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// A failure of our own, beside SQLite's result codes: the file holds a settings table whose
// columns the store cannot use.
constexpr int kForeignTable = -1;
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

// Only these say the file itself is bad; every other failure leaves it where it is.
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Checked with the effective ids, which are the ones that open files.
bool writableByUs(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Why `file` could not be opened for writing, in words for the user.
std::string reasonFor(const std::string& file, int code) {
  if (code == kForeignTable) return "its settings table is not the game's";
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return "it is not a database";
    case SQLITE_CORRUPT:
      return "it fails its integrity check";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another process is using it";
    default:
      break;
  }
  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  if (!fs::is_directory(folder, error)) return "its folder does not exist";
  if (pathTaken(file) && !writableByUs(file)) return "the file is read-only";
  if (!writableByUs(folder.string())) return "its folder is read-only";
  return sqlite3_errstr(code);
}

// The file name as an SQLite URI path: every byte outside the plain set is percent-encoded.
std::string uriPath(const std::string& file) {
  static const char* const kHex = "0123456789abcdef";
  std::string uri;
  for (const char c : fs::absolute(file).string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::strchr("/-._~", c) != nullptr) {
      uri.push_back(c);
    } else {
      uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return uri;
}

// Renames the file and its side files to a name not yet in use, given in `*aside`; false if the
// file stayed.
bool putAside(const std::string& file, std::string* aside) {
  const std::string base =
      file + ".damaged-" + std::to_string(static_cast<long long>(Clock::now()));
  auto nameTaken = [](const std::string& name) {
    return pathTaken(name) || std::any_of(std::begin(kSideFiles), std::end(kSideFiles),
                                          [&](const char* side) { return pathTaken(name + side); });
  };
  *aside = base;
  for (int n = 1; nameTaken(*aside); ++n) *aside = base + "-" + std::to_string(n);

  std::error_code error;
  fs::rename(file, *aside, error);
  if (error) {
    logDebug(kLogTag, "cannot put %s aside: %s", file.c_str(), error.message().c_str());
    return false;
  }
  for (const char* side : kSideFiles) {
    if (!pathTaken(file + side)) continue;
    fs::rename(file + side, *aside + side, error);
    if (error) {
      logDebug(kLogTag, "cannot put %s%s aside: %s", file.c_str(), side, error.message().c_str());
    }
  }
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

std::unique_ptr<SettingsStore> SettingsStore::connect(const std::string& location, int lockWaitMs,
                                                      Commits commits, int* failure) {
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
  sqlite3_busy_timeout(db, lockWaitMs);
  // Set first, so that making a fresh file waits for the disk no more than its commits will.
  const char* synchronous =
      commits == Commits::Synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
  code = sqlite3_exec(db, synchronous, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail("synchronous", code);

  std::string answer;
  code = pragmaFirstRow(db, "PRAGMA quick_check", &answer);
  if (code != SQLITE_OK) return fail("quick check", code);
  if (answer != "ok") {
    logDebug(kLogTag, "quick check of %s: %s", location.c_str(), answer.c_str());
    *failure = SQLITE_CORRUPT;
    return nullptr;
  }
  // A write-protected file opens read-only, which would fail every setter later. Checked after
  // the quick check, so that a damaged file is told apart from a sound one.
  if (sqlite3_db_readonly(db, "main") == 1) {
    db = nullptr;  // its message would say "not an error"
    return fail("open for writing", SQLITE_READONLY);
  }
  // Before anything is changed: a settings table of another shape is a sound database that is
  // not ours to replace or convert.
  code = store->prepare();
  if (code != SQLITE_OK) {
    return fail("prepare", (code & 0xff) == SQLITE_ERROR ? kForeignTable : code);
  }
  // WAL with synchronous=FULL syncs the log at every commit: durable writes, one sync each.
  code = pragmaFirstRow(db, "PRAGMA journal_mode=WAL", &answer);
  if (code != SQLITE_OK) return fail("journal mode", code);
  if (answer != "wal" && answer != "memory") {
    logDebug(kLogTag, "journal mode of %s stays %s", location.c_str(), answer.c_str());
  }
  // Taking the write lock once proves that writes can land: another process may hold it.
  code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail("take the write lock", code);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return store;
}

int SettingsStore::prepare() {
  sqlite3* db = db_.get();
  int code = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)",
                          nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;
  // Preparing against the table checks its shape too: the upsert needs key to be its key.
  const std::pair<Statement*, const char*> statements[] = {
      {&select_, "SELECT value FROM settings WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    slot->reset(raw);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

std::unique_ptr<SettingsStore> SettingsStore::copyIntoMemory(const std::string& location,
                                                             int lockWaitMs) {
  // Without its side files a WAL database in a read-only folder opens only as immutable.
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    const std::string uri = "file:" + uriPath(location) + query;
    sqlite3* rawSource = nullptr;
    int code =
        sqlite3_open_v2(uri.c_str(), &rawSource, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Database source(rawSource);
    if (code != SQLITE_OK) {
      logSqlite("open to read", code, rawSource);
      continue;
    }
    sqlite3_busy_timeout(rawSource, lockWaitMs);
    std::string answer;
    code = pragmaFirstRow(rawSource, "PRAGMA quick_check", &answer);
    if (code != SQLITE_OK || answer != "ok") {
      logSqlite("quick check to read", code, rawSource);
      continue;
    }
    int failure = SQLITE_OK;
    std::unique_ptr<SettingsStore> store =
        connect(":memory:", lockWaitMs, Commits::Synced, &failure);
    if (!store) return nullptr;
    sqlite3_backup* backup = sqlite3_backup_init(store->db_.get(), "main", rawSource, "main");
    code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(store->db_.get());
    sqlite3_backup_finish(backup);
    // The copy brings its own settings table, so the statements are readied against it again.
    if (code == SQLITE_DONE) code = store->prepare();
    if (code == SQLITE_OK) return store;
    logSqlite("copy into memory", code, rawSource);
    return nullptr;
  }
  return nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& file, int lockWaitMs,
                                                   Commits commits) {
  // SQLite reads this one name as a request for memory, which would silently lose every write.
  const std::string location = file == ":memory:" ? "./:memory:" : file;
  int failure = SQLITE_OK;
  std::unique_ptr<SettingsStore> store = connect(location, lockWaitMs, commits, &failure);
  if (store) {
    store->path_ = file;
    store->keeping_ = SettingsKeeping::File;
    return store;
  }
  const std::string reason = reasonFor(location, failure);
  std::string warning;
  bool recovered = false;
  std::string aside;
  if (isDamage(failure) && putAside(location, &aside)) {
    recovered = true;
    store = connect(location, lockWaitMs, commits, &failure);
    warning = file + " was damaged (" + reason + "): it was put aside as " + aside;
    if (store) {
      store->path_ = file;
      store->keeping_ = SettingsKeeping::File;
      warning += " and a fresh one is used";
    } else {
      warning += "; settings are kept in memory only: " + reasonFor(location, failure);
    }
  } else if (isDamage(failure)) {
    warning = file + " is damaged (" + reason +
              ") and cannot be put aside: settings are kept in memory only";
  } else {
    if (pathTaken(location)) store = copyIntoMemory(location, lockWaitMs);
    if (store) {
      store->path_ = file;
      store->keeping_ = SettingsKeeping::MemoryCopy;
      warning = file + " cannot be written (" + reason +
                "): its settings are read, and changes are kept in memory only";
    } else {
      warning = file + " cannot be used (" + reason + "): settings are kept in memory only";
    }
  }
  if (!store) store = openInMemory();
  store->recovered_ = recovered;
  store->warning_ = warning;
  logWarning(kLogTag, "%s", warning.c_str());
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  int failure = SQLITE_OK;
  std::unique_ptr<SettingsStore> store =
      connect(":memory:", kDefaultLockWaitMs, Commits::Synced, &failure);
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

bool SettingsStore::writable() const {
  if (transactionDepth_ == 0) return true;
  // SQLite rolls a transaction back by itself after some failures; later writes would then
  // autocommit one by one.
  return !transactionFailed_ && sqlite3_get_autocommit(db_.get()) == 0;
}

template <typename BindValue>
bool SettingsStore::write(sqlite3_stmt* statement, const std::string& key, BindValue bindValue) {
  if (beforeWrite_) beforeWrite_(key);
  const bool done = writable() && runWrite(statement, key, bindValue);
  if (!done && transactionDepth_ > 0) transactionFailed_ = true;
  return done;
}

bool SettingsStore::setInt(const std::string& key, int value) {
  return write(upsert_.get(), key,
               [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 2, value); });
}

bool SettingsStore::setBool(const std::string& key, bool value) {
  return setInt(key, value ? 1 : 0);
}

bool SettingsStore::setFloat(const std::string& key, float value) {
  // SQLite would store NaN as NULL.
  if (std::isnan(value)) return write(nullptr, key, [](sqlite3_stmt*) { return SQLITE_MISMATCH; });
  return write(upsert_.get(), key, [value](sqlite3_stmt* statement) {
    return sqlite3_bind_double(statement, 2, static_cast<double>(value));
  });
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
  return write(upsert_.get(), key, [&value](sqlite3_stmt* statement) {
    return sqlite3_bind_text64(statement, 2, value.data(), value.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  });
}

bool SettingsStore::setBlob(const std::string& key, const std::vector<uint8_t>& value) {
  return write(upsert_.get(), key, [&value](sqlite3_stmt* statement) {
    // A null pointer would bind NULL, so an empty blob is bound as a zero-length one.
    if (value.empty()) return sqlite3_bind_zeroblob(statement, 2, 0);
    return sqlite3_bind_blob64(statement, 2, value.data(), value.size(), SQLITE_STATIC);
  });
}

bool SettingsStore::setStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  return transaction([&] {
    for (const auto& [key, value] : values) {
      if (!setString(key, value)) return false;
    }
    return true;
  });
}

bool SettingsStore::contains(const std::string& key) const {
  return KeyLookup(select_.get(), key).found();
}

std::vector<SettingsEntry> SettingsStore::entries() const {
  std::vector<SettingsEntry> found;
  sqlite3_stmt* raw = nullptr;
  if (!db_ || sqlite3_prepare_v2(db_.get(), "SELECT key, value FROM settings ORDER BY key", -1,
                                 &raw, nullptr) != SQLITE_OK) {
    return found;
  }
  const Statement query(raw);
  while (sqlite3_step(raw) == SQLITE_ROW) {
    SettingsEntry entry;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    entry.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
    char number[32];
    switch (sqlite3_column_type(raw, 1)) {
      case SQLITE_INTEGER:
        entry.type = 'i';
        entry.value = std::to_string(sqlite3_column_int64(raw, 1));
        break;
      case SQLITE_FLOAT:
        entry.type = 'f';
        std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(raw, 1));
        entry.value = number;
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        entry.type = sqlite3_column_type(raw, 1) == SQLITE_TEXT ? 's' : 'b';
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 1));
        entry.value.assign(bytes ? bytes : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)));
        break;
      }
      default:
        entry.type = 'n';
        break;
    }
    found.push_back(std::move(entry));
  }
  return found;
}

bool SettingsStore::setEntry(const SettingsEntry& entry) {
  return write(upsert_.get(), entry.key, [&entry](sqlite3_stmt* statement) {
    switch (entry.type) {
      case 'i':
        return sqlite3_bind_int64(statement, 2, std::strtoll(entry.value.c_str(), nullptr, 10));
      case 'f':
        return sqlite3_bind_double(statement, 2, std::strtod(entry.value.c_str(), nullptr));
      case 's':
        return sqlite3_bind_text64(statement, 2, entry.value.data(), entry.value.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
      case 'b':
        return sqlite3_bind_blob64(statement, 2, entry.value.data(), entry.value.size(),
                                   SQLITE_STATIC);
      default:
        return sqlite3_bind_null(statement, 2);
    }
  });
}

bool SettingsStore::remove(const std::string& key) {
  return write(erase_.get(), key, [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool SettingsStore::removeAll() {
  if (beforeWrite_) {
    for (const SettingsEntry& entry : entries()) beforeWrite_(entry.key);
  }
  bool done = db_ && writable();
  if (done) {
    const int code = sqlite3_exec(db_.get(), "DELETE FROM settings", nullptr, nullptr, nullptr);
    done = code == SQLITE_OK;
    if (!done) logSqlite("remove all", code, db_.get());
  }
  if (!done && transactionDepth_ > 0) transactionFailed_ = true;
  return done;
}

bool SettingsStore::transaction(const std::function<bool()>& writes) {
  sqlite3* db = db_.get();
  if (db == nullptr) return false;
  if (transactionDepth_ > 0) {
    ++transactionDepth_;
    const bool done = writes();
    --transactionDepth_;
    if (!done) transactionFailed_ = true;
    return done && !transactionFailed_;
  }
  int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    logSqlite("begin", code, db);
    return false;
  }
  transactionDepth_ = 1;
  transactionFailed_ = false;
  const bool done = writes() && writable();
  transactionDepth_ = 0;
  transactionFailed_ = false;
  if (done) {
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    logSqlite("commit", code, db);
  }
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace engine
