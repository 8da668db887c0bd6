// The SQLite backend of EventQueue. Three tables: events(id, channel, name, time_ms, session,
// sent), event_params(event_id, position, name, value), where a parameter's SQLite storage
// class is its type (TEXT string, REAL double), and queue_meta(key, value) with the counts of
// events ever sent, dropped and rejected and the queue's instance id, made with the file.
// The file's user_version is the schema's version. One append, and one batch marked sent, is one
// transaction; in WAL mode with synchronous=FULL its commit is on disk before the call
// returns. A queue written before events had a session and a sent mark gains both columns
// when it is opened.
#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/JsonText.h"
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
    "  time_ms INTEGER NOT NULL,"
    "  session TEXT NOT NULL DEFAULT '',"
    "  sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS event_params("
    "  event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,"
    "  position INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  value NOT NULL,"
    "  PRIMARY KEY(event_id, position)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS queue_meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;";
constexpr const char* kIndex = "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, id)";
constexpr const char* kAddSession = "ALTER TABLE events ADD COLUMN session TEXT NOT NULL DEFAULT ''";
constexpr const char* kAddSent = "ALTER TABLE events ADD COLUMN sent INTEGER NOT NULL DEFAULT 0";
constexpr const char* kInsertEvent = "INSERT INTO events(channel, name, time_ms, session) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kInsertParam = "INSERT INTO event_params(event_id, position, name, value) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSelectAll =
    "SELECT e.id, e.channel, e.name, e.time_ms, e.session, e.sent, p.name, p.value FROM events e"
    " LEFT JOIN event_params p ON p.event_id = e.id ORDER BY e.id, p.position";
constexpr const char* kSelectUnsent =
    "SELECT e.id, e.channel, e.name, e.time_ms, e.session, e.sent, p.name, p.value"
    " FROM (SELECT * FROM events WHERE sent = 0 ORDER BY id LIMIT ?1) e"
    " LEFT JOIN event_params p ON p.event_id = e.id ORDER BY e.id, p.position";
constexpr const char* kCount = "SELECT count(*) FROM events";
constexpr const char* kCountUnsent = "SELECT count(*) FROM events WHERE sent = 0";
constexpr const char* kMarkSent = "UPDATE events SET sent = 1 WHERE id = ?1 AND sent = 0";
constexpr const char* kPruneSent =
    "DELETE FROM events WHERE sent = 1 AND id <= (SELECT id FROM events WHERE sent = 1 ORDER BY id DESC"
    " LIMIT 1 OFFSET ?1)";
constexpr const char* kDropOldest =
    "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE sent = 0 ORDER BY id LIMIT ?1)";
constexpr const char* kAddMeta =
    "INSERT INTO queue_meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = value + excluded.value";
constexpr const char* kReadMeta = "SELECT value FROM queue_meta WHERE key = ?1";
constexpr const char* kRejectEvent = "DELETE FROM events WHERE id = ?1 AND sent = 0";
// The version in the file's user_version; a file with a higher one is a newer game's.
constexpr int kSchemaVersion = 1;
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

int textSize(const std::string& s) {
  assert(s.size() <= static_cast<std::size_t>(INT_MAX) && "event text too large for the queue");
  return static_cast<int>(s.size());
}

// A column's text as valid UTF-8: a file written before appends checked their text, or
// damaged where SQLite's checks do not look, may hold other bytes.
std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  std::string_view bytes = text != nullptr ? std::string_view(reinterpret_cast<const char*>(text),
                                                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                                           : std::string_view();
  return eng::isValidUtf8(bytes) ? std::string(bytes) : eng::toValidUtf8(bytes);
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
                                                   .sleep = options.sleep,
                                                   .schemaVersion = kSchemaVersion,
                                                   .logName = "EventQueue"});
    if (!opened.status) return {nullptr, std::move(opened.status)};
    if (!readOnly) {
      // An append that returned survives a kill of the process and a loss of power.
      if (auto status = opened.db.makeDurable(); !status) return {nullptr, std::move(status)};
      if (auto status = opened.db.run(kSchema, "schema"); !status) return {nullptr, std::move(status)};
      if (auto status = addMissingColumns(opened.db); !status) return {nullptr, std::move(status)};
      if (auto status = opened.db.run(kIndex, "index"); !status) return {nullptr, std::move(status)};
      if (auto status = addInstance(opened.db); !status) return {nullptr, std::move(status)};
      if (auto status = opened.db.stampSchemaVersion(); !status) return {nullptr, std::move(status)};
    }

    auto queue = std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(std::move(opened.db)));
    // A failure here means the file is a database whose tables are not ours.
    if (auto status = queue->db_.prepare({
            {&queue->insertEvent_, kInsertEvent},
            {&queue->insertParam_, kInsertParam},
            {&queue->selectAll_, kSelectAll},
            {&queue->count_, kCount},
            {&queue->selectUnsent_, kSelectUnsent},
            {&queue->countUnsent_, kCountUnsent},
            {&queue->markSent_, kMarkSent},
            {&queue->pruneSent_, kPruneSent},
            {&queue->dropOldest_, kDropOldest},
            {&queue->addMeta_, kAddMeta},
            {&queue->readMeta_, kReadMeta},
            {&queue->rejectEvent_, kRejectEvent},
            {&queue->begin_, kBegin},
            {&queue->commit_, kCommit},
            {&queue->rollback_, kRollback},
        });
        !status)
      return {nullptr, std::move(status)};
    queue->unsent_ = queue->countUnsent();
    queue->instance_ = instanceIdText(queue->readMeta("instance"));
    return {std::move(queue), {}};
  }

  // The instance id is made once, with the file; a queue from before instance ids gets one.
  static eng::SqliteStatus addInstance(eng::SqliteDatabase& db) {
    const std::string sql =
        "INSERT OR IGNORE INTO queue_meta(key, value) VALUES('instance', " + std::to_string(newInstanceId()) + ")";
    return db.run(sql.c_str(), "instance id");
  }

  // Columns that queues written by earlier versions lack.
  static eng::SqliteStatus addMissingColumns(eng::SqliteDatabase& db) {
    bool hasSession = false, hasSent = false;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA table_info(events)", -1, &info, nullptr) == SQLITE_OK) {
      while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string column = columnText(info, 1);
        hasSession = hasSession || column == "session";
        hasSent = hasSent || column == "sent";
      }
    }
    sqlite3_finalize(info);
    if (!hasSession)
      if (auto st = db.run(kAddSession, "add session"); !st) return st;
    if (!hasSent)
      if (auto st = db.run(kAddSent, "add sent"); !st) return st;
    return {};
  }

  eng::Status append(const Event& given) override {
    Event event = given;
    if (repairEventText(event))
      eng::Log::warning("EventQueue: event " + event.name + " held text that is not UTF-8; the bad bytes were replaced");
    std::lock_guard lock(mutex_);
    if (int rc = step(begin_.get()); rc != SQLITE_DONE) return failure("begin", rc);
    int rc = insert(event);
    std::int64_t dropped = 0;
    if (rc == SQLITE_DONE && capacity_ > 0 && unsent_ + 1 > capacity_) {
      // Full: the oldest unsent events make room, and the drop is counted.
      dropped = unsent_ + 1 - capacity_;
      rc = bindStep(dropOldest_.get(), dropped);
      if (rc == SQLITE_DONE) dropped = sqlite3_changes(db_.handle());
      if (rc == SQLITE_DONE) rc = addMeta("dropped", dropped);
    }
    if (rc == SQLITE_DONE) rc = step(commit_.get());
    if (rc != SQLITE_DONE) {
      // Nothing of the event stays: a half-written one would read as a different event. The
      // failure is read first: the rollback's own message (none, or "no transaction is active"
      // after SQLite rolled back by itself, as on a full disk) would replace it.
      auto failed = failure("append " + event.name, rc);
      step(rollback_.get());
      return failed;
    }
    unsent_ += 1 - dropped;
    return {};
  }

  eng::Result<std::vector<QueuedEvent>> readUnsent(std::int64_t limit) const override {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = selectUnsent_.get();
    eng::SqliteResetOnExit reset(stmt);
    sqlite3_bind_int64(stmt, 1, limit);
    return readRows(stmt);
  }

  eng::Status markSent(const std::vector<std::int64_t>& ids) override {
    std::lock_guard lock(mutex_);
    if (int rc = step(begin_.get()); rc != SQLITE_DONE) return failure("begin", rc);
    int rc = SQLITE_DONE;
    std::int64_t marked = 0;
    for (std::int64_t id : ids) {
      rc = bindStep(markSent_.get(), id);
      if (rc != SQLITE_DONE) break;
      marked += sqlite3_changes(db_.handle());
    }
    if (rc == SQLITE_DONE) rc = addMeta("sent", marked);
    if (rc == SQLITE_DONE) rc = bindStep(pruneSent_.get(), kKeptSent);
    if (rc == SQLITE_DONE) rc = step(commit_.get());
    if (rc != SQLITE_DONE) {
      auto failed = failure("mark sent", rc);
      step(rollback_.get());
      return failed;
    }
    unsent_ -= marked;
    return {};
  }

  eng::Status markRejected(const std::vector<std::int64_t>& ids) override {
    std::lock_guard lock(mutex_);
    if (int rc = step(begin_.get()); rc != SQLITE_DONE) return failure("begin", rc);
    int rc = SQLITE_DONE;
    std::int64_t removed = 0;
    for (std::int64_t id : ids) {
      rc = bindStep(rejectEvent_.get(), id);
      if (rc != SQLITE_DONE) break;
      removed += sqlite3_changes(db_.handle());
    }
    if (rc == SQLITE_DONE) rc = addMeta("rejected", removed);
    if (rc == SQLITE_DONE) rc = step(commit_.get());
    if (rc != SQLITE_DONE) {
      auto failed = failure("mark rejected", rc);
      step(rollback_.get());
      return failed;
    }
    unsent_ -= removed;
    return {};
  }

  QueueStats stats() const override {
    std::lock_guard lock(mutex_);
    return {countUnsent(), readMeta("sent"), readMeta("dropped"), readMeta("rejected")};
  }

  void setCapacity(std::int64_t maxUnsent) override {
    std::lock_guard lock(mutex_);
    capacity_ = maxUnsent;
  }

  const std::string& session() const override { return session_; }
  const std::string& instanceId() const override { return instance_; }

  eng::Result<std::vector<QueuedEvent>> readAll() const override {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = selectAll_.get();
    eng::SqliteResetOnExit reset(stmt);
    return readRows(stmt);
  }

  // Rows of kSelectAll's shape, one event per id with its parameters in order.
  eng::Result<std::vector<QueuedEvent>> readRows(sqlite3_stmt* stmt) const {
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
        q.session = columnText(stmt, 4);
        q.sent = sqlite3_column_int(stmt, 5) != 0;
        out.push_back(std::move(q));
      }
      if (sqlite3_column_type(stmt, 6) == SQLITE_NULL) continue;  // an event without parameters
      Parameter p;
      p.name = columnText(stmt, 6);
      if (sqlite3_column_type(stmt, 7) == SQLITE_FLOAT || sqlite3_column_type(stmt, 7) == SQLITE_INTEGER)
        p.value = sqlite3_column_double(stmt, 7);
      else
        p.value = columnText(stmt, 7);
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
  static int bindStep(sqlite3_stmt* stmt, std::int64_t value) {
    eng::SqliteResetOnExit reset(stmt);
    sqlite3_bind_int64(stmt, 1, value);
    return sqlite3_step(stmt);
  }
  int addMeta(const char* key, std::int64_t amount) {
    if (amount == 0) return SQLITE_DONE;
    sqlite3_stmt* stmt = addMeta_.get();
    eng::SqliteResetOnExit reset(stmt);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, amount);
    return sqlite3_step(stmt);
  }
  std::int64_t readMeta(const char* key) const {
    sqlite3_stmt* stmt = readMeta_.get();
    eng::SqliteResetOnExit reset(stmt);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  }
  std::int64_t countUnsent() const {
    sqlite3_stmt* stmt = countUnsent_.get();
    eng::SqliteResetOnExit reset(stmt);
    return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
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
      sqlite3_bind_text(stmt, 4, session_.c_str(), textSize(session_), SQLITE_STATIC);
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
  eng::SqliteStatement selectUnsent_, countUnsent_, markSent_, pruneSent_, dropOldest_, addMeta_, readMeta_;
  eng::SqliteStatement rejectEvent_;
  std::int64_t unsent_ = 0;    // this process's count; the cap is enforced against it
  std::int64_t capacity_ = 0;  // 0: none
  const std::string session_ = newSessionId();
  std::string instance_;  // from queue_meta; all zeros for a queue read that has none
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
    const std::string why = opened.status.message;
    opened = SqliteEventQueue::open(path, options, true);
    // One line: the new file's event ids start again at 1, under a new instance id.
    eng::Log::warning("EventQueue " + path + " was not a readable queue (" + why + "); moved to " +
                      aside.value() + (opened.queue ? "; the new queue's instance id is " + opened.queue->instanceId() +
                                                          ", its event ids start again at 1"
                                                    : std::string()));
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
