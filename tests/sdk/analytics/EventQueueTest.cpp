// The durable event queue: what goes in comes out whole, typed and in order on both
// backends; a file that is not a queue is moved aside; and every append that returned
// survives the process being killed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KillMidStream.h"
#include "engine/storage/ScopedTempDir.h"
#include "engine/storage/SqliteDatabase.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {
namespace {

// Builds the same event for the same i, so a test can append impression(i) and later compare what
// it reads with a fresh impression(i). The index shows in three places: for 3 the source text ends
// in a quoted "3", the value is 0.000375 and the time is 1700000000003. The quotes inside the
// source text also check that stored text needs no escaping by the caller.
Event impression(int i) {
  return {std::string(kChannelAnalytics),
          "ad_impression",
          {{"ad_platform", std::string("AppLovin")},
           {"ad_source", std::string("network \"") + std::to_string(i) + "\""},
           {"ad_unit_name", std::string("unit")},
           {"ad_format", std::string("REWARDED")},
           {"value", 0.000125 * i},
           {"currency", std::string("USD")}},
          1700000000000 + i};
}

// One row of the table the parameterised tests run over. `open` takes a directory, not a file
// path, because the memory backend has no file and ignores it.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<EventQueue>(const std::string& dir)> open;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Backend's namespace;
// without it a failing case would print the parameter as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

const Backend kBackends[] = {
    {"Memory", [](const std::string&) { return makeMemoryEventQueue(); }},
    {"Sqlite",
     [](const std::string& dir) {
       auto q = openSqliteEventQueue(dir + "/events.db");
       // ASSERT_TRUE returns void and so cannot be used in a lambda that returns a queue. The
       // error is recorded here, and the null returned below stops the test at its own
       // ASSERT_TRUE(queue).
       EXPECT_TRUE(q) << q.error();
       return q ? std::move(q.value()) : nullptr;
     }},
};

class EventQueueBackends : public testing::TestWithParam<Backend> {
 protected:
  // Each test gets its own directory. As a fixture member it outlives the queue, which is a local
  // of the test body and is closed first.
  eng::test::ScopedTempDir dir_;
};

TEST_P(EventQueueBackends, KeepsEventsWholeTypedAndInOrder) {
  auto queue = GetParam().open(dir_.path());
  ASSERT_TRUE(queue);
  const Event bare{std::string(kChannelEngine), "Session_1", {}, 5};
  // The names z, a, m are in neither ascending nor descending order, so sorting them either way
  // would show. The times 5 and 6 lie far before impression(3)'s, so the order checked below is
  // the order of appending, not of event time.
  const Event mixed{std::string(kChannelAnalytics), "mixed", {{"z", 1.5}, {"a", std::string("")}, {"m", -0.0}}, 6};
  ASSERT_TRUE(queue->append(impression(3)));
  ASSERT_TRUE(queue->append(bare));
  ASSERT_TRUE(queue->append(mixed));
  EXPECT_EQ(queue->size(), 3);

  auto all = queue->readAll();
  ASSERT_TRUE(all) << all.error();
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ((*all)[0].event, impression(3));
  EXPECT_EQ((*all)[1].event, bare) << "an event without parameters is listed too";
  EXPECT_EQ((*all)[2].event, mixed) << "parameters keep their order and type, not sorted by name";
  EXPECT_LT((*all)[0].id, (*all)[1].id);
  EXPECT_LT((*all)[1].id, (*all)[2].id);
}

// Follows five events through the counts: 1 and 2 are sent, which leaves 3, 4 and 5 queued; the
// append at capacity 3 then pushes one of those out.
TEST_P(EventQueueBackends, SentEventsLeaveTheUnsentListAndAFullQueueDropsTheOldest) {
  auto queue = GetParam().open(dir_.path());
  ASSERT_TRUE(queue);
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(queue->append(impression(i)));
  auto batch = queue->readUnsent(2);
  ASSERT_TRUE(batch) << batch.error();
  ASSERT_EQ(batch->size(), 2u);
  EXPECT_EQ((*batch)[0].event, impression(1)) << "oldest first, whole";
  EXPECT_EQ((*batch)[0].session, queue->session());
  ASSERT_TRUE(queue->markSent({(*batch)[0].id, (*batch)[1].id}));
  ASSERT_TRUE(queue->markSent({(*batch)[0].id})) << "marking again changes nothing";
  EXPECT_EQ(queue->stats().queued, 3);
  EXPECT_EQ(queue->stats().sent, 2);
  // Asking for more than there is gives just what is left, here three events for a limit of 10.
  auto rest = queue->readUnsent(10).value();
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].event, impression(3));
  auto all = queue->readAll().value();
  ASSERT_EQ(all.size(), 5u) << "sent events stay listed";
  EXPECT_TRUE(all[0].sent);
  EXPECT_FALSE(all[2].sent);

  // Capacity limits the unsent events only: five rows are stored at this point, but three of them
  // count. Appending 6 makes the unsent 3, 4, 5, 6, one too many, so 3 is dropped and 4 becomes
  // the oldest.
  queue->setCapacity(3);
  ASSERT_TRUE(queue->append(impression(6)));
  EXPECT_EQ(queue->stats().queued, 3);
  EXPECT_EQ(queue->stats().dropped, 1);
  EXPECT_EQ(queue->readUnsent(1).value()[0].event, impression(4)) << "the oldest unsent went";
}

// The empty first argument leaves out the name prefix, so a test is listed by suite, test and
// backend name alone. The names must be unique and made of letters, digits or underscores. TEST_P
// bodies further down belong to the same suite and run on both backends too.
INSTANTIATE_TEST_SUITE_P(, EventQueueBackends, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& p) { return std::string(p.param.name); });

// The inner block closes the first queue before the file is opened again, so what the second one
// reads came from disk. The new id must be above the last one, which shows that numbering goes on
// from the file and does not restart with each opening.
TEST(SqliteEventQueue, EventsOutliveTheQueueAndIdsAreNotReused) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("nested/dir/events.db");
  std::int64_t lastId = 0;
  {
    auto q = openSqliteEventQueue(path);
    ASSERT_TRUE(q) << q.error();
    ASSERT_TRUE((*q)->append(impression(1)));
    lastId = (*q)->readAll()->back().id;
  }
  auto q = openExistingEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  ASSERT_TRUE((*q)->append(impression(2)));
  auto all = (*q)->readAll();
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].event, impression(1));
  EXPECT_GT((*all)[1].id, lastId);
}

// Unlike openSqliteEventQueue, this way of opening fails when there is no file, and must not leave
// an empty one behind.
TEST(SqliteEventQueue, OpeningAnExistingQueueCreatesNothing) {
  eng::test::ScopedTempDir dir;
  auto q = openExistingEventQueue(dir.file("events.db"));
  EXPECT_FALSE(q);
  EXPECT_FALSE(std::filesystem::exists(dir.file("events.db")));
}

TEST(SqliteEventQueue, AFileThatIsNotAQueueIsMovedAsideWithAWarning) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before the queue opens it. A run of 'x' lacks the header a SQLite file starts with.
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  // Must exist before the open, since the warning is logged during it.
  eng::LogCapture log;
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  EXPECT_EQ((*q)->size(), 0);
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
  EXPECT_TRUE(log.contains("moved to " + path + ".corrupt-1"));
  ASSERT_TRUE((*q)->append(impression(1)));
}

// A quote inside a text value is escaped with a backslash, and a number is printed without
// needless digits: 3.0 gives 3 and 0.1 stays 0.1.
TEST(EventQueueText, ParametersPrintQuotedAndExact) {
  EXPECT_EQ(formatParameters({}), "[]");
  EXPECT_EQ(formatParameters({{"ad_platform", std::string("App\"Lovin")}, {"value", 0.1}, {"n", 3.0}}),
            "[ad_platform=\"App\\\"Lovin\", value=0.1, n=3]");
}

// --- Durability ---------------------------------------------------------------------------

TEST(SqliteEventQueue, EveryAppendThatReturnedSurvivesSigkill) {
  constexpr int kKillAfter = 60;     // reports read before the kill
  constexpr int kMaxAppends = 1000000;  // far more than can happen before the kill
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  // Every append whose report the parent read had returned before the kill.
  int last = -1;
  // A fatal failure inside a helper returns only from that helper; this macro makes it end the
  // test as well, before `last` is used.
  ASSERT_NO_FATAL_FAILURE(eng::test::killMidStream(
      kKillAfter,
      [&](int reportFd) {
        auto q = openSqliteEventQueue(path);
        // _exit leaves the process at once, without running destructors or exit handlers. The
        // codes 2, 3 and 4 tell a failed open, append and report apart.
        if (!q) _exit(2);
        for (int i = 0; i < kMaxAppends; ++i) {
          if (!(*q)->append(impression(i))) _exit(3);
          // The report comes after the append has returned, so an index the parent has read stands
          // for a finished append. Reporting first would make the lower bound below wrong.
          if (!eng::test::reportIndex(reportFd, i)) _exit(4);
        }
      },
      &last));

  // Created after the kill, so it holds only what reopening the file logs.
  eng::LogCapture log;
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  EXPECT_FALSE(log.contains("not a readable queue")) << "the queue was damaged by the kill";
  auto all = (*q)->readAll();
  ASSERT_TRUE(all) << all.error();
  // Every reported event is there, whole; the one in flight at the kill is whole or absent.
  ASSERT_GE(all->size(), static_cast<std::size_t>(last + 1));
  // With `last` at 59, events 0 to 59 must be there, which is 60, and the one in flight may make
  // it 61.
  ASSERT_LE(all->size(), static_cast<std::size_t>(last + 2));
  // Comparing position i with impression(i) catches a gap or a swap as well as a damaged event.
  for (std::size_t i = 0; i < all->size(); ++i)
    ASSERT_EQ((*all)[i].event, impression(static_cast<int>(i))) << "event " << i << " lost or torn";
}

}  // namespace
}  // namespace sdk::analytics

namespace sdk::analytics {
namespace {

// Five events are appended, four marked sent and one more appended, so the reopened queue must
// report 4 sent, 2 queued and 6 in all. These numbers can only come from the file, as the second
// queue has appended nothing.
TEST(SqliteEventQueue, CountsAndSessionsOutliveTheQueue) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  std::string firstSession;
  {
    auto q = std::move(openSqliteEventQueue(path).value());
    firstSession = q->session();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(q->append(impression(i)));
    std::vector<std::int64_t> ids;
    const auto batch = q->readUnsent(4).value();
    for (const auto& e : batch) ids.push_back(e.id);
    ASSERT_TRUE(q->markSent(ids));
    ASSERT_TRUE(q->append(impression(-1)));
  }
  auto q = std::move(openSqliteEventQueue(path).value());
  EXPECT_NE(q->session(), firstSession) << "each opening is a session";
  const auto stats = q->stats();
  EXPECT_EQ(stats.sent, 4);
  EXPECT_EQ(stats.queued, 2);
  EXPECT_EQ(q->size(), 6);
  // The oldest unsent event is impression(4), written before the reopening. It keeps the session
  // it was appended in and does not take that of the queue reading it.
  EXPECT_EQ(q->readUnsent(5).value()[0].session, firstSession);
}

// Writes by hand a file whose events table has only a channel, a name and a time, with one event
// in it. Opening it as a queue must add what is lacking and treat the old event as unsent.
TEST(SqliteEventQueue, AQueueFromBeforeTheSentMarkIsUpgraded) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  {
    auto db = eng::SqliteDatabase::open(path, {.create = true, .exclusiveLock = false, .logName = "old"});
    ASSERT_TRUE(db.status) << db.status.message;
    ASSERT_TRUE(db.db.run("CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,"
                          " name TEXT NOT NULL, time_ms INTEGER NOT NULL);"
                          "CREATE TABLE event_params(event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,"
                          " position INTEGER NOT NULL, name TEXT NOT NULL, value NOT NULL,"
                          " PRIMARY KEY(event_id, position)) WITHOUT ROWID;"
                          "INSERT INTO events(channel, name, time_ms) VALUES('engine', 'old_event', 7);",
                          "old schema"));
  }
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  auto unsent = (*q)->readUnsent(10).value();
  ASSERT_EQ(unsent.size(), 1u);
  EXPECT_EQ(unsent[0].event.name, "old_event");
  EXPECT_FALSE(unsent[0].sent);
  ASSERT_TRUE((*q)->append(impression(1)));
  // The old event and the new one are both counted, so the count takes in rows that were there
  // before the upgrade.
  EXPECT_EQ((*q)->stats().queued, 2);
}

}  // namespace
}  // namespace sdk::analytics

namespace sdk::analytics {
namespace {

// --- Text, ids and files from elsewhere ------------------------------------------------------

// Text that is not UTF-8 would make every later upload and listing fail: it is mended as it
// comes in, and the event is kept.
TEST_P(EventQueueBackends, TextThatIsNotUtf8IsMendedAsItComesIn) {
  auto queue = GetParam().open(dir_.path());
  ASSERT_TRUE(queue);
  eng::LogCapture log;
  // Three kinds of bad bytes: FF, which UTF-8 does not use at all; C3, which starts a two-byte
  // character that does not follow; and 80, a continuation byte with no start, followed by E2 82,
  // a three-byte character cut short.
  const Event bad{std::string(kChannelAnalytics), "name\xff", {{"p\xc3", std::string("v\x80\xe2\x82")}, {"ok", 1.0}}, 1};
  ASSERT_TRUE(queue->append(bad));
  const auto all = queue->readAll().value();
  ASSERT_EQ(all.size(), 1u);
  const Event& e = all[0].event;
  EXPECT_EQ(e.name, "name\xEF\xBF\xBD");
  EXPECT_EQ(e.parameters[0].name, "p\xEF\xBF\xBD");
  // Each bad byte becomes its own U+FFFD (EF BF BD): 80, E2 and 82 give three, although E2 82 is
  // the start of a single character.
  EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "v\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(e.parameters[1].value, ParamValue(1.0));
  EXPECT_TRUE(log.contains("not UTF-8"));
  EXPECT_EQ(queue->instanceId().size(), 16u);
}

// Refused events leave the queue and are counted apart from the sent and the dropped.
TEST_P(EventQueueBackends, RejectedEventsLeaveTheQueueAndAreCounted) {
  auto queue = GetParam().open(dir_.path());
  ASSERT_TRUE(queue);
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(queue->append(impression(i)));
  const auto unsent = queue->readUnsent(3).value();
  // The middle one of three is refused, so the check below shows that its neighbours stay queued
  // and in order.
  ASSERT_TRUE(queue->markRejected({unsent[1].id}));
  ASSERT_TRUE(queue->markRejected({unsent[1].id})) << "a second time changes nothing";
  EXPECT_EQ(queue->stats().rejected, 1);
  EXPECT_EQ(queue->stats().queued, 2);
  const auto left = queue->readUnsent(3).value();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].id, unsent[2].id);
}

// A file written before appends checked their text still lists and uploads.
TEST(SqliteEventQueue, StoredTextThatIsNotUtf8ReadsMended) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  // Opened only to create the tables; the temporary result closes the file again at the end of the
  // statement, before the other connection writes to it.
  ASSERT_TRUE(openSqliteEventQueue(path));
  {
    auto db = eng::SqliteDatabase::open(path, {.create = false, .logName = "damage"});
    ASSERT_TRUE(db.status) << db.status.message;
    // Inserting through SQL goes round the mending done by append. The cast stores the bytes 61 FF
    // 62 as text without checking them.
    ASSERT_TRUE(db.db.run("INSERT INTO events(channel, name, time_ms) VALUES('engine', CAST(X'61FF62' AS TEXT), 7)",
                          "damage"));
  }
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  const auto all = (*q)->readAll().value();
  ASSERT_EQ(all.size(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one, \xBD and b would be read as a single number.
  EXPECT_EQ(all[0].event.name, "a\xEF\xBF\xBD" "b");
}

// The instance id is made with the file and kept with it; a file moved aside leaves its id
// behind, and the one line that says so names the new one.
TEST(SqliteEventQueue, TheInstanceIdLivesWithTheFile) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  std::string first;
  {
    auto q = std::move(openSqliteEventQueue(path).value());
    first = q->instanceId();
    ASSERT_TRUE(q->append(impression(1)));
  }
  // The temporary queue is closed at the end of each statement, so the next open finds the file
  // free.
  EXPECT_EQ(std::move(openSqliteEventQueue(path).value())->instanceId(), first);
  EXPECT_EQ(std::move(openEventQueueToRead(path).value())->instanceId(), first);
  EXPECT_NE(makeMemoryEventQueue()->instanceId(), first);
  EXPECT_NE(makeMemoryEventQueue()->instanceId(), makeMemoryEventQueue()->instanceId());

  // SQLite's log and shared-memory files belong to the old database and go with it, so that only
  // the overwritten file is left to judge. Removing a file that does not exist is not an error
  // here.
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  eng::LogCapture log;
  auto fresh = std::move(openSqliteEventQueue(path).value());
  EXPECT_NE(fresh->instanceId(), first);
  EXPECT_TRUE(log.contains("instance id is " + fresh->instanceId() + ", its event ids start again at 1"));
  ASSERT_TRUE(fresh->append(impression(2)));
  EXPECT_EQ(fresh->readAll().value()[0].id, 1);
}

// A queue a newer game wrote is neither used nor written: its appends would fail or mean
// something else there.
TEST(SqliteEventQueue, AQueueFromANewerGameIsRefusedAndLeftAsItIs) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  ASSERT_TRUE(openSqliteEventQueue(path));
  {
    auto db = eng::SqliteDatabase::open(path, {.create = false, .logName = "newer"});
    ASSERT_TRUE(db.status);
    // The raised user_version is the number the refusal has to name, "schema 7" below.
    ASSERT_TRUE(db.db.run("ALTER TABLE events ADD COLUMN extra TEXT NOT NULL DEFAULT 'x'; PRAGMA user_version = 7",
                          "newer schema"));
  }
  // Taken after the altering connection has closed, so a later difference could come only from the
  // refused opens.
  const auto before = std::filesystem::last_write_time(path);
  const auto size = std::filesystem::file_size(path);
  auto q = openSqliteEventQueue(path);
  ASSERT_FALSE(q);
  EXPECT_NE(q.error().find("newer version"), std::string::npos) << q.error();
  EXPECT_NE(q.error().find("schema 7"), std::string::npos) << q.error();
  EXPECT_FALSE(openEventQueueToRead(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

// A failed append reports why it failed, not what the rollback after it said (SQLite rolls
// back by itself on a full disk, and the rollback then finds no transaction).
TEST(SqliteEventQueue, AFailedAppendKeepsItsOwnReason) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  ASSERT_TRUE(openSqliteEventQueue(path));
  {
    auto db = eng::SqliteDatabase::open(path, {.create = false, .logName = "full"});
    ASSERT_TRUE(db.status);
    // RAISE(ROLLBACK) ends the whole transaction from inside the insert, so a rollback issued
    // afterwards has nothing to undo and fails with a message of its own. The trigger is on
    // event_params, so the appended event needs at least one parameter to set it off.
    ASSERT_TRUE(db.db.run("CREATE TRIGGER full BEFORE INSERT ON event_params BEGIN"
                          " SELECT RAISE(ROLLBACK, 'database or disk is full'); END",
                          "trigger"));
  }
  auto q = std::move(openSqliteEventQueue(path).value());
  auto st = q->append(impression(1));
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().find("database or disk is full"), std::string::npos) << st.error();
  EXPECT_EQ(q->size(), 0) << "nothing of the event stays";
}

// A second process opening the queue while the first reads it waits for it, instead of
// giving up at once on the journal-mode change and keeping its events in memory.
TEST(SqliteEventQueue, AnOpenWaitsForAnotherConnectionToLetGo) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  auto blocker = eng::SqliteDatabase::open(path, {.create = true, .logName = "other"});
  ASSERT_TRUE(blocker.status);
  // A file still in the rollback journal, read by another connection: a SHARED lock held.
  ASSERT_TRUE(blocker.db.run("CREATE TABLE other(x); BEGIN; SELECT count(*) FROM other", "hold"));
  int waits = 0;
  SqliteEventQueueOptions options;
  options.lockWaitMs = 2000;
  // The queue calls this in place of a real sleep, so one thread can play both sides: the first
  // two waits leave the lock held and the third commits, which releases it. `waits` and `blocker`
  // are captured by reference and must outlive the open.
  options.sleep = [&](int) {
    if (++waits == 3) blocker.db.run("COMMIT", "let go");
  };
  auto q = openSqliteEventQueue(path, options);
  ASSERT_TRUE(q) << q.error();
  EXPECT_GE(waits, 3);
  ASSERT_TRUE((*q)->append(impression(1)));

}

// Held for good, the lock makes the open fail once the wait is spent, and no sooner.
TEST(SqliteEventQueue, AnOpenGivesUpWhenTheWaitIsSpent) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  auto blocker = eng::SqliteDatabase::open(path, {.create = true, .logName = "other"});
  ASSERT_TRUE(blocker.status);
  ASSERT_TRUE(blocker.db.run("CREATE TABLE other(x); BEGIN; SELECT count(*) FROM other", "hold"));
  int spent = 0;
  SqliteEventQueueOptions options;
  options.lockWaitMs = 300;
  // Adds up the time asked for without spending it, and leaves the other connection's transaction
  // open, so the lock is still held when the 300 ms are used up.
  options.sleep = [&](int ms) { spent += ms; };
  auto q = openSqliteEventQueue(path, options);
  ASSERT_FALSE(q);
  EXPECT_NE(q.error().find("locked"), std::string::npos) << q.error();
  EXPECT_GE(spent, 300);
  EXPECT_LE(spent, 2 * 300) << "SQLite's waits and the tries again share one budget per step";
}

}  // namespace
}  // namespace sdk::analytics
