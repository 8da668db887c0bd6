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
#include "engine/storage/SqliteDatabase.h"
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

class SqliteEventQueue final : public EventQueue {
 public:
  struct Opened {
    std::unique_ptr<SqliteEventQueue> queue;  // set only when status is ok
    eng::SqliteStatus status;
  };

  // `readOnly`: a reader's connection, which writes nothing, so it opens a queue on a file or
  // in a folder it may not write; appends on it fail.
  static Opened open(const std::string& path, const SqliteEventQueueOptions& options, bool create,
                     bool readOnly = false, bool immutable = false) {
    // Normal locking, unlike the key/value store: `tiptoe events` reads the queue while a
    // game writes it, and WAL lets the reader in without blocking the writer.
    auto opened = eng::SqliteDatabase::open(path, {.create = create && !readOnly,
                                                   .readOnly = readOnly,
                                                   .immutable = immutable,
                                                   .exclusiveLock = false,
                                                   .foreignKeys = true,
                                                   .lockWaitMs = options.lockWaitMs,
                                                   .logName = "EventQueue"});
    if (!opened.status) return {nullptr, std::move(opened.status)};
    if (!readOnly) {
      // An append that returned survives a kill of the process and a loss of power.
      if (auto status = opened.db.makeDurable(); !status) return {nullptr, std::move(status)};
      if (auto status = opened.db.run(kSchema, "schema"); !status) return {nullptr, std::move(status)};
    }

    auto queue = std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(std::move(opened.db)));
    // A failure here means the file is a database whose tables are not ours.
    if (auto status = queue->db_.prepare({
            {&queue->insertEvent_, kInsertEvent},
            {&queue->insertParam_, kInsertParam},
            {&queue->selectAll_, kSelectAll},
            {&queue->count_, kCount},
            {&queue->begin_, kBegin},
            {&queue->commit_, kCommit},
            {&queue->rollback_, kRollback},
        });
        !status)
      return {nullptr, std::move(status)};
    return {std::move(queue), {}};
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
    eng::SqliteResetOnExit reset(stmt);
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
    eng::SqliteResetOnExit reset(stmt);
    return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  }

 private:
  explicit SqliteEventQueue(eng::SqliteDatabase db) : db_(std::move(db)) {}

  static int step(sqlite3_stmt* stmt) {
    eng::SqliteResetOnExit reset(stmt);
    return sqlite3_step(stmt);
  }

  // Inside the append's transaction: the event row, then its parameters by position.
  int insert(const Event& event) {
    {
      sqlite3_stmt* stmt = insertEvent_.get();
      eng::SqliteResetOnExit reset(stmt);
      // SQLITE_STATIC: the strings outlive the statement's use, which ends with the reset.
      sqlite3_bind_text(stmt, 1, event.channel.c_str(), textSize(event.channel), SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, event.name.c_str(), textSize(event.name), SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 3, event.timeMs);
      if (int rc = sqlite3_step(stmt); rc != SQLITE_DONE) return rc;
    }
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_.handle());
    int position = 0;
    for (const auto& p : event.parameters) {
      sqlite3_stmt* stmt = insertParam_.get();
      eng::SqliteResetOnExit reset(stmt);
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
    return eng::Status::fail("EventQueue: " + what + ": " + sqlite3_errmsg(db_.handle()) + " (" +
                             std::to_string(rc) + ")");
  }

  // Prepared statements keep state between bind and reset: one caller at a time.
  mutable std::mutex mutex_;
  eng::SqliteDatabase db_;  // declared before the statements, so they are finalised first
  eng::SqliteStatement insertEvent_, insertParam_, selectAll_, count_, begin_, commit_, rollback_;
};

}  // namespace

eng::Result<std::unique_ptr<EventQueue>> openSqliteEventQueue(const std::string& path,
                                                              const SqliteEventQueueOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (auto parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  auto opened = SqliteEventQueue::open(path, options, true);
  if (opened.status.error == eng::SqliteError::NotADatabase) {
    // Keep the bytes for a look later, and go on with a fresh queue rather than none.
    auto aside = eng::SqliteDatabase::moveAside(path);
    if (!aside)
      return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.status.message +
                                                             "; " + aside.error());
    eng::Log::warning("EventQueue " + path + " was not a readable queue (" + opened.status.message + "); moved to " +
                      aside.value());
    opened = SqliteEventQueue::open(path, options, true);
  }
  if (!opened.status)
    return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.status.message);
  return std::unique_ptr<EventQueue>(std::move(opened.queue));
}

eng::Result<std::unique_ptr<EventQueue>> openExistingEventQueue(const std::string& path,
                                                                const SqliteEventQueueOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return eng::Result<std::unique_ptr<EventQueue>>::fail("no event queue at " + path);
  auto opened = SqliteEventQueue::open(path, options, false);
  if (!opened.status)
    return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.status.message);
  return std::unique_ptr<EventQueue>(std::move(opened.queue));
}

eng::Result<std::unique_ptr<EventQueue>> openEventQueueToRead(const std::string& path,
                                                              const SqliteEventQueueOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return eng::Result<std::unique_ptr<EventQueue>>::fail("no event queue at " + path);
  auto opened = SqliteEventQueue::open(path, options, false, true);
  // A queue in a folder the reader may not write: SQLite cannot make the -shm file WAL needs.
  // With no -wal file no game has it open, and the file as it lies is the whole queue.
  if (!opened.status && !std::filesystem::exists(path + "-wal", ec)) {
    auto still = SqliteEventQueue::open(path, options, false, true, true);
    if (still.status) opened = std::move(still);
  }
  if (!opened.status)
    return eng::Result<std::unique_ptr<EventQueue>>::fail("EventQueue " + path + ": " + opened.status.message);
  return std::unique_ptr<EventQueue>(std::move(opened.queue));
}

}  // namespace sdk::analytics
