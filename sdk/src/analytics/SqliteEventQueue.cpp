// The SQLite backend of EventQueue. Two tables: events(id, channel, name, time_ms) and
// event_params(event_id, position, name, value), where a parameter's SQLite storage class is
// its type (TEXT string, REAL double). One append is one transaction; in WAL mode with
// synchronous=FULL its commit is on disk before append() returns.
#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  channel TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  time_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_params("
    "  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,"
    "  position INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  value NOT NULL,"
    "  PRIMARY KEY(event_id, position)) WITHOUT ROWID;";
constexpr const char* kInsertEvent = "INSERT INTO events(channel, name, time_ms) VALUES(?1, ?2, ?3)";
constexpr const char* kInsertParam = "INSERT INTO event_params(event_id, position, name, value) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSelectAll =
    "SELECT e.id, e.channel, e.name, e.time_ms, p.name, p.value FROM events e"
    " LEFT JOIN event_params p ON p.event_id = e.id ORDER BY e.id, p.position";
constexpr const char* kCount = "SELECT count(*) FROM events";
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement and drops its bindings when the call that used it ends, so no read
// stays open and no bound view outlives the call.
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

int textSize(const std::string& s) {
  assert(s.size() <= static_cast<std::size_t>(INT_MAX) && "event text too large for the queue");
  return static_cast<int>(s.size());
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                         : std::string();
}

bool isNotADatabase(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenError { None, NotAQueue, Unusable };

class SqliteEventQueue final : public EventQueue {
 public:
  struct Opened {
    std::unique_ptr<SqliteEventQueue> queue;
    OpenError error = OpenError::None;
    std::string message;
  };

  static Opened open(const std::string& path, const SqliteEventQueueOptions& options, bool create) {
    sqlite3* raw = nullptr;
    // Our mutex serialises every use of the connection, so SQLite's own is not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Db db(raw);  // a handle comes back even on failure and must still be closed
    if (rc != SQLITE_OK) return fail(raw, rc, "open");
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_db_readonly(raw, "main") == 1) return {nullptr, OpenError::Unusable, "open: file is read-only"};
    // Normal locking, unlike the key/value store: `tiptoe events` reads the queue while a
    // game writes it, and WAL lets the reader in without blocking the writer.
    sqlite3_busy_timeout(raw, options.lockWaitMs);
    std::string check;
    if (rc = run(raw, "PRAGMA quick_check", &check); rc != SQLITE_OK) return fail(raw, rc, "quick_check");
    if (check != "ok") return {nullptr, OpenError::NotAQueue, "quick_check: " + check};
    // WAL with synchronous=FULL fsyncs the log at every commit: an append that returned
    // survives a kill of the process and a loss of power.
    std::string mode;
    if (rc = run(raw, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) return fail(raw, rc, "journal_mode");
    if (mode != "wal") eng::Log::info("EventQueue " + path + ": WAL refused, using the " + mode + " journal");
    if (rc = run(raw, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return fail(raw, rc, "synchronous");
    if (rc = run(raw, "PRAGMA foreign_keys=ON"); rc != SQLITE_OK) return fail(raw, rc, "foreign_keys");
    if (rc = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(raw, rc, "schema");

    auto queue = std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(std::move(db)));
    const std::pair<Stmt*, const char*> statements[] = {
        {&queue->insertEvent_, kInsertEvent}, {&queue->insertParam_, kInsertParam}, {&queue->selectAll_, kSelectAll},
        {&queue->count_, kCount},             {&queue->begin_, kBegin},             {&queue->commit_, kCommit},
        {&queue->rollback_, kRollback},
    };
    for (auto& [slot, sql] : statements) {
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v3(queue->db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
      if (rc != SQLITE_OK) {
        // The file is a database, but its tables are not ours (other columns, views).
        auto failure = fail(queue->db_.get(), rc, "prepare");
        if ((rc & 0xff) == SQLITE_ERROR) failure.error = OpenError::NotAQueue;
        return failure;
      }
      slot->reset(stmt);
    }
    return {std::move(queue), OpenError::None, {}};
  }

  eng::Status append(const Event& event) override {
    std::lock_guard lock(mutex_);
    if (int rc = step(begin_.get()); rc != SQLITE_DONE) return failure("begin", rc);
    int rc = insert(event);
    if (rc == SQLITE_DONE) rc = step(commit_.get());
    if (rc != SQLITE_DONE) {
      // Nothing of the event stays: a half-written one would read as a different event.
      step(rollback_.get());
      return failure("append " + event.name, rc);
    }
    return {};
  }

  eng::Result<std::vector<QueuedEvent>> readAll() const override {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = selectAll_.get();
    ResetOnExit reset(stmt);
    std::vector<QueuedEvent> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const std::int64_t id = sqlite3_column_int64(stmt, 0);
      if (out.empty() || out.back().id != id) {
        QueuedEvent q;
        q.id = id;
        q.event.channel = columnText(stmt, 1);
        q.event.name = columnText(stmt, 2);
        q.event.timeMs = sqlite3_column_int64(stmt, 3);
        out.push_back(std::move(q));
      }
      if (sqlite3_column_type(stmt, 4) == SQLITE_NULL) continue;  // an event without parameters
      Parameter p;
      p.name = columnText(stmt, 4);
      if (sqlite3_column_type(stmt, 5) == SQLITE_FLOAT || sqlite3_column_type(stmt, 5) == SQLITE_INTEGER)
        p.value = sqlite3_column_double(stmt, 5);
      else
        p.value = columnText(stmt, 5);
      out.back().event.parameters.push_back(std::move(p));
    }
    if (rc != SQLITE_DONE) return failure("read", rc);
    return out;
  }

  std::int64_t size() const override {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = count_.get();
    ResetOnExit reset(stmt);
    return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  }

 private:
  explicit SqliteEventQueue(Db db) : db_(std::move(db)) {}

  static Opened fail(sqlite3* db, int rc, const std::string& stepName) {
    auto error = isNotADatabase(rc) ? OpenError::NotAQueue : OpenError::Unusable;
    return {nullptr, error, stepName + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
  }

  // Runs one statement to completion and keeps column 0 of its first row as text.
  static int run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    Stmt stmt(raw);
    bool first = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (first && firstValue != nullptr) *firstValue = columnText(raw, 0);
      first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  static int step(sqlite3_stmt* stmt) {
    ResetOnExit reset(stmt);
    return sqlite3_step(stmt);
  }

  // Inside the append's transaction: the event row, then its parameters by position.
  int insert(const Event& event) {
    {
      sqlite3_stmt* stmt = insertEvent_.get();
      ResetOnExit reset(stmt);
      // SQLITE_STATIC: the strings outlive the statement's use, which ends with the reset.
      sqlite3_bind_text(stmt, 1, event.channel.c_str(), textSize(event.channel), SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, event.name.c_str(), textSize(event.name), SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 3, event.timeMs);
      if (int rc = sqlite3_step(stmt); rc != SQLITE_DONE) return rc;
    }
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_.get());
    int position = 0;
    for (const auto& p : event.parameters) {
      sqlite3_stmt* stmt = insertParam_.get();
      ResetOnExit reset(stmt);
      sqlite3_bind_int64(stmt, 1, id);
      sqlite3_bind_int(stmt, 2, position++);
      sqlite3_bind_text(stmt, 3, p.name.c_str(), textSize(p.name), SQLITE_STATIC);
      if (const auto* s = std::get_if<std::string>(&p.value))
        sqlite3_bind_text(stmt, 4, s->c_str(), textSize(*s), SQLITE_STATIC);
      else
        sqlite3_bind_double(stmt, 4, std::get<double>(p.value));
      if (int rc = sqlite3_step(stmt); rc != SQLITE_DONE) return rc;
    }
    return SQLITE_DONE;
  }

  eng::Status failure(const std::string& what, int rc) const {
    return eng::Status::fail("EventQueue: " + what + ": " + sqlite3_errmsg(db_.get()) + " (" +
                             std::to_string(rc) + ")");
  }

  // Prepared statements keep state between bind and reset: one caller at a time.
  mutable std::mutex mutex_;
  Db db_;  // declared before the statements, so they are finalised first
  Stmt insertEvent_, insertParam_, selectAll_, count_, begin_, commit_, rollback_;
};

std::string asideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

eng::Result<std::unique_ptr<EventQueue>> openSqliteEventQueue(const std::string& path,
                                                              const SqliteEventQueueOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (auto parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  auto opened = SqliteEventQueue::open(path, options, true);
  if (opened.error == OpenError::NotAQueue) {
    // Keep the bytes for a look later, and go on with a fresh queue rather than none.
    std::string aside = asideName(path);
    fs::rename(path, aside, ec);
    if (ec) return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.message +
                                                                   "; cannot move it aside: " + ec.message());
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
    eng::Log::warning("EventQueue " + path + " was not a readable queue (" + opened.message + "); moved to " + aside);
    opened = SqliteEventQueue::open(path, options, true);
  }
  if (opened.error != OpenError::None)
    return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.message);
  return std::unique_ptr<EventQueue>(std::move(opened.queue));
}

eng::Result<std::unique_ptr<EventQueue>> openExistingEventQueue(const std::string& path,
                                                                const SqliteEventQueueOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return eng::Result<std::unique_ptr<EventQueue>>::fail("no event queue at " + path);
  auto opened = SqliteEventQueue::open(path, options, false);
  if (opened.error != OpenError::None)
    return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.message);
  return std::unique_ptr<EventQueue>(std::move(opened.queue));
}

}  // namespace sdk::analytics
