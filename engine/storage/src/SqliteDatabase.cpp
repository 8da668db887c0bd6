#include "engine/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

SqliteOpened openFailure(SqliteError error, std::string message) {
  return {SqliteDatabase(), SqliteStatus{error, std::move(message)}};
}

// The name SQLite is given for a path. SQLite reads a name that starts "file:" as a URI
// (its query can switch the file, the mode or the cache), so a data folder named "file:abc"
// would not be opened where it lies. "./" in front keeps every relative path a plain path.
std::string fileNameFor(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return "./" + path;
}

// "file:" + the absolute path with every byte that a URI gives a meaning to escaped, so the
// path stays one path whatever it holds, then the one query we mean.
std::string immutableUri(const std::string& path) {
  std::error_code ec;
  const std::string abs = fs::absolute(path, ec).string();
  std::string uri = "file:";
  const char* hex = "0123456789ABCDEF";
  for (unsigned char c : ec ? path : abs) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

void SqliteStatementFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteResetOnExit::~SqliteResetOnExit() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void SqliteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool SqliteDatabase::LockWait::waitMore(int attempt) {
  // SQLite's own busy_timeout steps: short at first, for a lock that is about to go.
  static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  if (attempt == 0 && !oneWait) waitedMs = 0;
  const int left = budgetMs - waitedMs;
  if (left <= 0) return false;
  const int step = std::min(left, kSteps[std::min<std::size_t>(static_cast<std::size_t>(attempt), std::size(kSteps) - 1)]);
  if (sleep) sleep(step);
  else sqlite3_sleep(step);
  waitedMs += step;
  return true;
}

int SqliteDatabase::onBusy(void* wait, int attempt) { return static_cast<LockWait*>(wait)->waitMore(attempt) ? 1 : 0; }

SqliteOpened SqliteDatabase::open(const std::string& path, const SqliteDatabaseSettings& settings) {
  SqliteDatabase db;
  db.path_ = path;
  db.settings_ = settings;
  sqlite3* raw = nullptr;
  // The caller serializes every use of the connection, so SQLite's own mutex is not needed.
  const int flags = settings.readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                                      : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                            (settings.create ? SQLITE_OPEN_CREATE : 0);
  const bool immutable = settings.readOnly && settings.immutable;
  const std::string name = immutable ? immutableUri(path) : fileNameFor(path);
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
  db.db_.reset(raw);  // a handle comes back even on failure and must still be closed
  if (rc != SQLITE_OK) return {SqliteDatabase(), db.failure(rc, "open")};
  sqlite3_extended_result_codes(raw, 1);
  // SQLite silently opens a file it may not write read-only; a database that cannot keep
  // writes is of no use to a durable store.
  if (!settings.readOnly && sqlite3_db_readonly(raw, "main") == 1)
    return openFailure(SqliteError::Unusable, "open: file is read-only");
  // Set before the first read, so the lock is taken by it and kept until close.
  if (settings.exclusiveLock) {
    auto status = db.run("PRAGMA locking_mode=EXCLUSIVE", "locking_mode");
    if (!status) return {SqliteDatabase(), std::move(status)};
  }
  db.lockWait_ = std::make_unique<LockWait>(LockWait{settings.lockWaitMs, 0, false, settings.sleep});
  sqlite3_busy_handler(raw, &SqliteDatabase::onBusy, db.lockWait_.get());
#ifdef __EMSCRIPTEN__
  // In the browser the files live in memory and IndexedDB keeps them: every commit asks the
  // page to copy them there (web/shell.js; coalesced, and run once the commit has finished).
  if (!settings.readOnly)
    sqlite3_commit_hook(raw, [](void*) {
      EM_ASM({ if (typeof tiptoe !== 'undefined' && tiptoe.syncSoon) tiptoe.syncSoon(); });
      return 0;
    }, nullptr);
#endif

  std::string check;
  auto status = db.run("PRAGMA quick_check", "quick_check", &check);
  if (!status) return {SqliteDatabase(), std::move(status)};
  if (check != "ok") return openFailure(SqliteError::NotADatabase, "quick_check: " + check);
  if (settings.schemaVersion > 0) {
    std::string version;
    if (auto st = db.run("PRAGMA user_version", "user_version", &version); !st) return {SqliteDatabase(), std::move(st)};
    if (std::atoll(version.c_str()) > settings.schemaVersion)
      return openFailure(SqliteError::TooNew, "written by a newer version of the game (schema " + version +
                                                  "; this version knows up to " +
                                                  std::to_string(settings.schemaVersion) + "); left as it is");
  }
  return {std::move(db), {}};
}

SqliteStatus SqliteDatabase::makeDurable() {
  std::string mode;
  if (auto status = run("PRAGMA journal_mode=WAL", "journal_mode", &mode); !status) return status;
  if (mode != "wal") Log::info(settings_.logName + " " + path_ + ": WAL refused, using the " + mode + " journal");
  if (auto status = run("PRAGMA synchronous=FULL", "synchronous"); !status) return status;
  if (settings_.foreignKeys) return run("PRAGMA foreign_keys=ON", "foreign_keys");
  return {};
}

SqliteStatus SqliteDatabase::stampSchemaVersion() {
  if (settings_.schemaVersion <= 0) return {};
  const std::string sql = "PRAGMA user_version = " + std::to_string(settings_.schemaVersion);
  return run(sql.c_str(), "user_version");
}

SqliteStatus SqliteDatabase::run(const char* sql, std::string_view step, std::string* firstValue) {
  bool first = true;
  struct OneWait {
    LockWait* wait;
    explicit OneWait(LockWait* w) : wait(w) {
      if (wait) wait->oneWait = true;
    }
    ~OneWait() {
      if (wait) wait->oneWait = false;
    }
  };
  while (sql != nullptr && *sql != '\0') {
    if (lockWait_) lockWait_->waitedMs = 0;
    OneWait shared(lockWait_.get());
    sqlite3_stmt* raw = nullptr;
    const char* rest = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, &rest);
    // A busy answer SQLite gave without waiting (one that could deadlock, such as the
    // journal_mode change while another connection reads) is tried again within the wait.
    for (int attempt = 0; (rc & 0xff) == SQLITE_BUSY && lockWait_ && lockWait_->waitMore(attempt); ++attempt)
      rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, &rest);
    if (rc != SQLITE_OK) return failure(rc, step);
    if (raw == nullptr) break;  // only whitespace or comments were left
    SqliteStatement stmt(raw);
    bool stepped = false;
    for (int attempt = 0;; ++attempt) {
      while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
          const auto* text = sqlite3_column_text(raw, 0);
          *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
        stepped = true;
      }
      // Only a statement that gave no row yet is tried again: nothing of it has happened.
      if ((rc & 0xff) != SQLITE_BUSY || stepped || !lockWait_ || !lockWait_->waitMore(attempt)) break;
      sqlite3_reset(raw);
    }
    if (rc != SQLITE_DONE) return failure(rc, step);
    sql = rest;
  }
  return {};
}

SqliteStatus SqliteDatabase::prepare(std::initializer_list<std::pair<SqliteStatement*, const char*>> statements) {
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      auto status = failure(rc, "prepare");
      if ((rc & 0xff) == SQLITE_ERROR) status.error = SqliteError::NotADatabase;
      return status;
    }
    slot->reset(stmt);
  }
  return {};
}

SqliteStatus SqliteDatabase::failure(int rc, std::string_view step) const {
  const int primary = rc & 0xff;
  const auto error =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SqliteError::NotADatabase : SqliteError::Unusable;
  return {error, std::string(step) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc))};
}

Result<std::string> SqliteDatabase::moveAside(const std::string& path) {
  std::string aside;
  for (int n = 1; n <= kMaxAsideCopies && aside.empty(); ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    if (!exists(candidate)) aside = std::move(candidate);
  }
  if (aside.empty()) return Result<std::string>::fail("no free name to move " + path + " aside");
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return Result<std::string>::fail("cannot move " + path + " aside: " + ec.message());
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) return Result<std::string>::fail("cannot move " + path + suffix + " aside: " + ec.message());
  }
  fs::remove(path + "-shm", ec);
  return aside;
}

}  // namespace eng
