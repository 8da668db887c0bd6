// SqliteDatabase: one open connection to a durable SQLite file (checked on open, then WAL
// with synchronous=FULL), its statement helpers, and the step that moves a file that is not
// a readable database aside. The key/value store and the analytics event queue sit on it.
// Only the callers' .cpp files see sqlite3.h; this header names SQLite's types only.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SqliteDatabaseSettings {
  // Create the file when it is missing; false opens only a file that exists.
  bool create = true;
  // Open for reading only: nothing is written (not the journal mode, not a schema), so a
  // reader works on a file or a folder it may not write. Implies create = false.
  bool readOnly = false;
  // With readOnly: read the file as it lies, taking no locks and no -shm (SQLite's
  // immutable=1). Only for a file no writer has open: a WAL database whose folder the reader
  // may not write can be read no other way.
  bool immutable = false;
  // Take the file's lock at open and keep it until close (locking_mode=EXCLUSIVE): no other
  // connection reads or writes in between, reads skip the per-transaction lock calls, and
  // WAL needs no -shm file. Off lets another process read while this one writes.
  bool exclusiveLock = false;
  // Enforce REFERENCES clauses (foreign_keys=ON), set by makeDurable().
  bool foreignKeys = false;
  // How long a statement waits for another connection to let go of the file, in milliseconds.
  // The wait covers the steps of the open too (quick_check, journal_mode, the caller's schema
  // through run()), which SQLite's own busy handler skips where waiting could deadlock: such
  // a step is tried again until the wait is spent.
  int lockWaitMs = 0;
  // Sleeps for the given milliseconds while waiting for a lock; null: sqlite3_sleep. Tests
  // give one that lets the other connection go instead of waiting.
  std::function<void(int ms)> sleep = nullptr;
  // The caller's schema version, kept in the file's user_version. A file stamped with a
  // higher one was written by a newer version of the game: open() refuses it as TooNew
  // before anything is written. 0: not checked.
  int schemaVersion = 0;
  // Starts the line logged when WAL is refused: "<logName> <path>: WAL refused, ...".
  std::string logName = "SqliteDatabase";
};

enum class SqliteError {
  None,
  NotADatabase,  // the file's content is not a readable database, or not the caller's: it may be moved aside
  Unusable,      // nothing can be opened or written at the path now (permissions, I/O, a lock held elsewhere)
  TooNew,        // a newer version of the game wrote the file: it is neither used nor written
};

// The outcome of one step; message reads "<step>: <SQLite's reason>".
struct SqliteStatus {
  SqliteError error = SqliteError::None;
  std::string message;
  explicit operator bool() const { return error == SqliteError::None; }
};

struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const;
};
// A prepared statement, finalized when it goes.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Resets a statement and drops its bindings when the call that stepped it ends, so no read
// stays open and no bound view outlives the call.
class SqliteResetOnExit {
 public:
  explicit SqliteResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~SqliteResetOnExit();
  SqliteResetOnExit(const SqliteResetOnExit&) = delete;
  SqliteResetOnExit& operator=(const SqliteResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

struct SqliteOpened;

class SqliteDatabase {
 public:
  // Bounds the search for a free "<path>.corrupt-<n>" name in moveAside().
  static constexpr int kMaxAsideCopies = 1000;

  // Opens `path` (its parent directory must exist) with extended result codes, fails as
  // Unusable when SQLite would only read it, applies the lock settings and runs
  // quick_check. Nothing is written to the file yet, so one found not to be the caller's
  // can be moved aside with the bytes it had; makeDurable() is the first write.
  static SqliteOpened open(const std::string& path, const SqliteDatabaseSettings& settings);

  // Moves `path` to "<path>.corrupt-<n>" (n the first free number, a dangling link counting
  // as taken) with its -wal and -journal files, which would otherwise be replayed into a
  // fresh database there. The -shm index is only a cache of the -wal and is removed.
  // Returns the new name. Call with no connection open on `path`.
  static Result<std::string> moveAside(const std::string& path);

  SqliteDatabase() = default;  // closed
  SqliteDatabase(SqliteDatabase&&) noexcept = default;
  SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
  // Closes the connection; statements still alive keep it until they are finalized.
  ~SqliteDatabase() = default;

  // WAL with synchronous=FULL fsyncs the log at every commit: a write that returned survives
  // a crash of the process and a loss of power. Where WAL is refused (a file system without
  // shared memory) the rollback journal with FULL is as durable; that is logged as info.
  // Then foreign_keys when the settings ask for it.
  SqliteStatus makeDurable();

  // Runs every statement in `sql` to completion; column 0 of the first row, as text, goes
  // to `firstValue` when given. A failure is named `step`.
  SqliteStatus run(const char* sql, std::string_view step, std::string* firstValue = nullptr);

  // Stamps settings.schemaVersion into the file (after the caller's schema is in place).
  SqliteStatus stampSchemaVersion();

  // Prepares each statement once for the life of the connection. One the schema cannot
  // serve (a table with other columns, a view) fails as NotADatabase: the file is a
  // database, but not the caller's.
  SqliteStatus prepare(std::initializer_list<std::pair<SqliteStatement*, const char*>> statements);

  // The failure of `step` with SQLite result code `rc`: NotADatabase when the file's content
  // is at fault (SQLITE_NOTADB, SQLITE_CORRUPT), else Unusable.
  SqliteStatus failure(int rc, std::string_view step) const;

  sqlite3* handle() const { return db_.get(); }
  const std::string& path() const { return path_; }
  explicit operator bool() const { return db_ != nullptr; }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  // The lock wait's budget and the time spent of it in the current wait; on the heap so the
  // busy handler's pointer stays valid when the database moves.
  struct LockWait {
    int budgetMs = 0;
    int waitedMs = 0;
    bool oneWait = false;  // inside run(): SQLite's waits and run()'s tries share one budget
    std::function<void(int ms)> sleep = nullptr;
    // Sleeps the next step of the wait; false when the budget is spent.
    bool waitMore(int attempt);
  };
  static int onBusy(void* wait, int attempt);

  std::unique_ptr<sqlite3, Closer> db_;
  std::unique_ptr<LockWait> lockWait_;
  std::string path_;
  SqliteDatabaseSettings settings_;
};

// What SqliteDatabase::open gives back: an open database exactly when status is ok.
struct SqliteOpened {
  SqliteDatabase db;
  SqliteStatus status;
};

}  // namespace eng
