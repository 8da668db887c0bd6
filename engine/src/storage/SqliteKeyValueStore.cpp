#include "storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)";
constexpr const char* kExists = "SELECT 1 FROM kv WHERE key = ?1";
constexpr const char* kErase = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM kv";

// Resets a statement when the call that stepped it ends, so no read stays open and no
// bound view outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// sqlite3_bind_text binds SQL NULL for a null pointer, which an empty view may carry.
const char* textData(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

int textSize(std::string_view s) {
  assert(s.size() <= static_cast<std::size_t>(INT_MAX) && "key or value too large for the store");
  return static_cast<int>(s.size());
}

bool isNotAStore(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs one statement to completion and keeps column 0 of its first row as text.
int runStatement(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue != nullptr) {
      const auto* text = sqlite3_column_text(raw, 0);
      *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteKeyValueStore::Opened openFailure(SqliteKeyValueStore::OpenError error, std::string message) {
  return {nullptr, error, std::move(message)};
}

// A failure that reads the file's content says it is not a store; anything else
// (permissions, I/O, a lock held elsewhere) says the path cannot be used now.
SqliteKeyValueStore::Opened classify(sqlite3* db, int rc, std::string_view step) {
  auto error = isNotAStore(rc) ? SqliteKeyValueStore::OpenError::NotAStore
                               : SqliteKeyValueStore::OpenError::Unusable;
  return openFailure(error, std::string(step) + ": " + errorText(db, rc));
}

}  // namespace

void SqliteKeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteKeyValueStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteKeyValueStore::Opened SqliteKeyValueStore::open(const std::string& path, const SqliteStoreOptions& options) {
  sqlite3* raw = nullptr;
  // Our mutex serializes every use of the connection, so SQLite's own is not needed.
  int rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);  // a handle comes back even on failure and must still be closed
  if (rc != SQLITE_OK) return classify(raw, rc, "open");
  sqlite3_extended_result_codes(raw, 1);
  // SQLite silently opens a file it may not write read-only; a store that cannot
  // keep writes is no store.
  if (sqlite3_db_readonly(raw, "main") == 1) return openFailure(OpenError::Unusable, "open: file is read-only");
  // Exclusive locking, set before the first read: the lock is taken once and kept until
  // close, so no other process can write in between, reads skip the lock system calls of
  // every transaction (3 of a read's 4 us here) and WAL needs no -shm file.
  rc = runStatement(raw, "PRAGMA locking_mode=EXCLUSIVE");
  if (rc != SQLITE_OK) return classify(raw, rc, "locking_mode");
  sqlite3_busy_timeout(raw, options.lockWaitMs);

  std::string check;
  rc = runStatement(raw, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return classify(raw, rc, "quick_check");
  if (check != "ok") return openFailure(OpenError::NotAStore, "quick_check: " + check);

  // A kv table that is not ours is found before anything is written to the file, so a
  // file moved aside keeps the bytes it had.
  std::string tables;
  rc = runStatement(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'kv'", &tables);
  if (rc != SQLITE_OK) return classify(raw, rc, "read schema");
  auto store = std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(path, std::move(db)));
  const bool hasTable = tables != "0";
  if (hasTable) {
    if (auto failure = store->prepareStatements(); failure.error != OpenError::None) return failure;
  }

  // WAL with synchronous=FULL fsyncs the log at every commit: a write that returned
  // survives a crash of the process and a loss of power. Where WAL is refused
  // (a file system without shared memory) the rollback journal with FULL is as durable.
  std::string mode;
  rc = runStatement(raw, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return classify(raw, rc, "journal_mode");
  if (mode != "wal") Log::info("KeyValueStore " + path + ": WAL refused, using the " + mode + " journal");
  rc = runStatement(raw, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return classify(raw, rc, "synchronous");

  if (!hasTable) {
    rc = runStatement(raw, kSchema);
    if (rc != SQLITE_OK) return classify(raw, rc, "create table");
    if (auto failure = store->prepareStatements(); failure.error != OpenError::None) return failure;
  }
  return {std::move(store), OpenError::None, {}};
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, Db db) : path_(std::move(path)), db_(std::move(db)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

SqliteKeyValueStore::Opened SqliteKeyValueStore::prepareStatements() {
  const std::pair<Stmt*, const char*> statements[] = {
      {&select_, kSelect}, {&upsert_, kUpsert}, {&exists_, kExists}, {&erase_, kErase}, {&eraseAll_, kEraseAll},
  };
  for (auto& [slot, sql] : statements) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      auto failure = classify(db_.get(), rc, "prepare");
      // The file is a database, but its kv table is not ours (other columns, a view).
      if ((rc & 0xff) == SQLITE_ERROR) failure.error = OpenError::NotAStore;
      return failure;
    }
    slot->reset(stmt);
  }
  return {};
}

void SqliteKeyValueStore::bindKey(sqlite3_stmt* stmt, std::string_view key) const {
  // SQLITE_STATIC: the key outlives the statement's use, which ends with ResetOnExit.
  sqlite3_bind_text(stmt, 1, textData(key), textSize(key), SQLITE_STATIC);
}

template <class T, class Read>
T SqliteKeyValueStore::lookup(std::string_view key, T fallback, Read&& read) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = select_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return read(stmt, std::move(fallback));
  if (rc != SQLITE_DONE) Log::warning("KeyValueStore " + path_ + ": cannot read a key: " + sqlite3_errmsg(db_.get()));
  return fallback;
}

int SqliteKeyValueStore::getInt(std::string_view key, int fallback) const {
  return lookup(key, fallback, [](sqlite3_stmt* stmt, int otherwise) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return otherwise;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : otherwise;
  });
}

float SqliteKeyValueStore::getFloat(std::string_view key, float fallback) const {
  return lookup(key, fallback, [](sqlite3_stmt* stmt, float otherwise) {
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_FLOAT:
        // Every float is exactly a double, so float -> REAL -> float is the identity.
        return static_cast<float>(sqlite3_column_double(stmt, 0));
      case SQLITE_BLOB:
        if (sqlite3_column_bytes(stmt, 0) == sizeof(float)) {
          float v;
          std::memcpy(&v, sqlite3_column_blob(stmt, 0), sizeof v);
          return v;
        }
        return otherwise;
      default:
        return otherwise;
    }
  });
}

std::string SqliteKeyValueStore::getString(std::string_view key, std::string_view fallback) const {
  return lookup(key, std::string(fallback), [](sqlite3_stmt* stmt, std::string otherwise) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return otherwise;
    // column_text before column_bytes: the byte count is of the text form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
  });
}

bool SqliteKeyValueStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = exists_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::warning("KeyValueStore " + path_ + ": cannot read a key: " + sqlite3_errmsg(db_.get()));
  return rc == SQLITE_ROW;
}

void SqliteKeyValueStore::finishWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return;
  Log::warning("KeyValueStore " + path_ + ": " + std::string(what) + " '" + std::string(key) +
               "' failed: " + sqlite3_errmsg(db_.get()));
}

void SqliteKeyValueStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  sqlite3_bind_int64(stmt, 2, value);
  finishWrite(stmt, "setInt", key);
}

void SqliteKeyValueStore::setFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  if (std::isnan(value)) {
    // SQLite turns a NaN REAL into NULL; the raw bits keep it, payload included.
    sqlite3_bind_blob(stmt, 2, &value, sizeof value, SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_double(stmt, 2, static_cast<double>(value));
  }
  finishWrite(stmt, "setFloat", key);
}

void SqliteKeyValueStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  sqlite3_bind_text(stmt, 2, textData(value), textSize(value), SQLITE_STATIC);
  finishWrite(stmt, "setString", key);
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = erase_.get();
  ResetOnExit reset(stmt);
  bindKey(stmt, key);
  finishWrite(stmt, "deleteKey", key);
}

void SqliteKeyValueStore::deleteAll() {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = eraseAll_.get();
  ResetOnExit reset(stmt);
  finishWrite(stmt, "deleteAll", "*");
}

}  // namespace eng
