// SqliteKeyValueStore: the SQLite backend of KeyValueStore, built by openSqliteStore.
// One table kv(key, value); the value's SQLite storage class is its kind (INTEGER int,
// REAL float, TEXT string, and a 4-byte BLOB for a NaN float, which REAL cannot hold).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteDatabase.h"

namespace eng {

class SqliteKeyValueStore final : public KeyValueStore {
 public:
  struct Opened {
    std::unique_ptr<SqliteKeyValueStore> store;  // set only when status is ok
    // NotADatabase: the file exists but is not a readable store, and the caller may move
    // it aside; Unusable: nothing can be opened or written at the path (permissions, I/O,
    // locked).
    SqliteStatus status;
  };

  // Opens or creates the store at `path` (the parent directory must exist), takes the
  // file's lock for the life of the store, checks it with quick_check and switches it to
  // WAL with synchronous=FULL: every write is on disk when the call that made it returns.
  static Opened open(const std::string& path, const SqliteStoreOptions& options);
  // Opens an existing store for reading only (a file or folder the game may not write):
  // nothing is created or written, and its writes fail with a warning. A file that holds
  // no store yet gives a null store with an ok status: it reads as empty.
  static Opened openToRead(const std::string& path, const SqliteStoreOptions& options);
  // The schema version kept in the file's user_version.
  static constexpr int kSchemaVersion = 1;

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int getInt(std::string_view key, int fallback) const override;
  float getFloat(std::string_view key, float fallback) const override;
  std::string getString(std::string_view key, std::string_view fallback) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::string& path() const { return db_.path(); }

 private:
  explicit SqliteKeyValueStore(SqliteDatabase db);
  // Prepares every statement once for the life of the store; fails when kv is not ours.
  SqliteStatus prepareStatements();

  // Steps select_ for `key`; on a row calls read(stmt) and returns its result, else fallback.
  template <class T, class Read>
  T lookup(std::string_view key, T fallback, Read&& read) const;
  // Steps a bound write statement to completion; a failure is logged, never thrown.
  void finishWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
  void bindKey(sqlite3_stmt* stmt, std::string_view key) const;

  // Prepared statements keep state between bind and reset: one caller at a time.
  mutable std::mutex mutex_;
  SqliteDatabase db_;  // declared before the statements, so they are finalized first
  SqliteStatement select_;
  SqliteStatement upsert_;
  SqliteStatement exists_;
  SqliteStatement erase_;
  SqliteStatement eraseAll_;
};

}  // namespace eng
