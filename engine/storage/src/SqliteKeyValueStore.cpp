#include "SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

// The value column has no declared type, so SQLite converts nothing on the way in: 1.0f stays REAL
// and does not become INTEGER 1. The getters depend on this, because the storage class is the only
// record of a key's kind.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
// REPLACE swaps the whole row, so setString on a key that held an int changes its kind without a
// delete first.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)";
constexpr const char* kExists = "SELECT 1 FROM kv WHERE key = ?1";
constexpr const char* kErase = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM kv";

// sqlite3_bind_text binds SQL NULL for a null pointer, which an empty view may carry.
const char* textData(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

int textSize(std::string_view s) {
  assert(s.size() <= static_cast<std::size_t>(INT_MAX) && "key or value too large for the store");
  return static_cast<int>(s.size());
}

}  // namespace

SqliteKeyValueStore::Opened SqliteKeyValueStore::open(const std::string& path, const SqliteStoreOptions& options) {
  // Exclusive locking: the lock is taken once and kept until close, so no other process can
  // write in between, reads skip the lock system calls of every transaction (3 of a read's
  // 4 us here) and WAL needs no -shm file.
  auto opened = SqliteDatabase::open(path, {.create = true,
                                            .exclusiveLock = true,
                                            .foreignKeys = false,
                                            .lockWaitMs = options.lockWaitMs,
                                            .schemaVersion = kSchemaVersion,
                                            .logName = "KeyValueStore"});
  if (!opened.status) return {nullptr, std::move(opened.status)};

  // A kv table that is not ours is found before anything is written to the file, so a
  // file moved aside keeps the bytes it had.
  std::string tables;
  if (auto status = opened.db.run("SELECT count(*) FROM sqlite_master WHERE name = 'kv'", "read schema", &tables);
      !status)
    return {nullptr, std::move(status)};
  auto store = std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(std::move(opened.db)));
  const bool hasTable = tables != "0";
  if (hasTable) {
    if (auto status = store->prepareStatements(); !status) return {nullptr, std::move(status)};
  }
  if (auto status = store->db_.makeDurable(); !status) return {nullptr, std::move(status)};
  if (!hasTable) {
    if (auto status = store->db_.run(kSchema, "create table"); !status) return {nullptr, std::move(status)};
    if (auto status = store->prepareStatements(); !status) return {nullptr, std::move(status)};
  }
  if (auto status = store->db_.stampSchemaVersion(); !status) return {nullptr, std::move(status)};
  return {std::move(store), {}};
}

SqliteKeyValueStore::Opened SqliteKeyValueStore::openToRead(const std::string& path, const SqliteStoreOptions& options) {
  auto settings = SqliteDatabaseSettings{.create = false,
                                         .readOnly = true,
                                         .lockWaitMs = options.lockWaitMs,
                                         .schemaVersion = kSchemaVersion,
                                         .logName = "KeyValueStore"};
  auto opened = SqliteDatabase::open(path, settings);
  // In a folder the game may not write SQLite cannot make the -shm file a WAL file needs; with
  // no -wal file beside it no writer has it open, and the file as it lies is the whole store.
  std::error_code ec;
  if (!opened.status && opened.status.error == SqliteError::Unusable && !std::filesystem::exists(path + "-wal", ec)) {
    settings.immutable = true;
    if (auto still = SqliteDatabase::open(path, settings); still.status) opened = std::move(still);
  }
  if (!opened.status) return {nullptr, std::move(opened.status)};
  std::string tables;
  if (auto status = opened.db.run("SELECT count(*) FROM sqlite_master WHERE name = 'kv'", "read schema", &tables);
      !status)
    return {nullptr, std::move(status)};
  if (tables == "0") return {nullptr, {}};
  auto store = std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(std::move(opened.db)));
  if (auto status = store->prepareStatements(); !status) return {nullptr, std::move(status)};
  return {std::move(store), {}};
}

SqliteKeyValueStore::SqliteKeyValueStore(SqliteDatabase db) : db_(std::move(db)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

SqliteStatus SqliteKeyValueStore::prepareStatements() {
  return db_.prepare({
      {&select_, kSelect}, {&upsert_, kUpsert}, {&exists_, kExists}, {&erase_, kErase}, {&eraseAll_, kEraseAll},
  });
}

// Parameter 1 is the key in every statement that takes one. The length is passed along, so the
// view needs no terminating zero.
void SqliteKeyValueStore::bindKey(sqlite3_stmt* stmt, std::string_view key) const {
  // SQLITE_STATIC: the key outlives the statement's use, which ends with SqliteResetOnExit.
  sqlite3_bind_text(stmt, 1, textData(key), textSize(key), SQLITE_STATIC);
}

// T comes from the fallback: int, float or std::string. The reader runs while the row is still
// current and must return a copy, since column pointers die with the reset. An absent key and a
// failed step both give the fallback, but only the failure is logged.
template <class T, class Read>
T SqliteKeyValueStore::lookup(std::string_view key, T fallback, Read&& read) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = select_.get();
  // Declared after the lock, so it is destroyed first: the statement is reset before another
  // thread can get hold of it.
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return read(stmt, std::move(fallback));
  if (rc != SQLITE_DONE)
    Log::warning("KeyValueStore " + path() + ": cannot read a key: " + sqlite3_errmsg(db_.handle()));
  return fallback;
}

int SqliteKeyValueStore::getInt(std::string_view key, int fallback) const {
  return lookup(key, fallback, [](sqlite3_stmt* stmt, int otherwise) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return otherwise;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
    // A stored 2147483648 is one past INT_MAX and gives the fallback instead of wrapping to a
    // negative number.
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : otherwise;
  });
}

float SqliteKeyValueStore::getFloat(std::string_view key, float fallback) const {
  return lookup(key, fallback, [](sqlite3_stmt* stmt, float otherwise) {
    // INTEGER falls to the default branch: after setInt(key, 3), getFloat returns the fallback,
    // not 3.0f.
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_FLOAT:
        // Every float is exactly a double, so float -> REAL -> float is the identity.
        return static_cast<float>(sqlite3_column_double(stmt, 0));
      case SQLITE_BLOB:
        // setFloat writes a NaN as exactly four bytes, so a blob of another size is not a float.
        // The check also keeps the memcpy within the blob.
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

// Looks only for the row, whatever its kind, so it can be true where a getter of another kind
// returns its fallback. A failed read counts as absent.
bool SqliteKeyValueStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = exists_.get();
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::warning("KeyValueStore " + path() + ": cannot read a key: " + sqlite3_errmsg(db_.handle()));
  return rc == SQLITE_ROW;
}

// Call with the mutex held and the reset guard armed. The write statements yield no rows, so one
// step runs each to its end, commit included; the key is used only in the log line.
void SqliteKeyValueStore::finishWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return;
  Log::warning("KeyValueStore " + path() + ": " + std::string(what) + " '" + std::string(key) +
               "' failed: " + sqlite3_errmsg(db_.handle()));
}

void SqliteKeyValueStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  sqlite3_bind_int64(stmt, 2, value);
  finishWrite(stmt, "setInt", key);
}

void SqliteKeyValueStore::setFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = upsert_.get();
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  // Infinities are not NaN and take the REAL branch.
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
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  // An empty value is bound as empty text, not NULL, which the column would refuse. The key then
  // exists, and getString returns "" for it instead of the fallback.
  sqlite3_bind_text(stmt, 2, textData(value), textSize(value), SQLITE_STATIC);
  finishWrite(stmt, "setString", key);
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = erase_.get();
  SqliteResetOnExit reset(stmt);
  bindKey(stmt, key);
  // Deleting an absent key matches no row and still ends in SQLITE_DONE, so nothing is logged.
  finishWrite(stmt, "deleteKey", key);
}

void SqliteKeyValueStore::deleteAll() {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* stmt = eraseAll_.get();
  SqliteResetOnExit reset(stmt);
  // There is no key to bind; "*" only fills the key's place in the log. The rows go but the table
  // stays, so the other prepared statements keep working.
  finishWrite(stmt, "deleteAll", "*");
}

}  // namespace eng
