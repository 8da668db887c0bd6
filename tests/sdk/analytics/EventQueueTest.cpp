// The durable event queue: what goes in comes out whole, typed and in order on both
// backends; a file that is not a queue is moved aside; and every append that returned
// survives the process being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/ScopedTempDir.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {
namespace {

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

struct Backend {
  const char* name;
  std::function<std::unique_ptr<EventQueue>(const std::string& dir)> open;
};

const Backend kBackends[] = {
    {"Memory", [](const std::string&) { return makeMemoryEventQueue(); }},
    {"Sqlite",
     [](const std::string& dir) {
       auto q = openSqliteEventQueue(dir + "/events.db");
       EXPECT_TRUE(q) << q.error();
       return q ? std::move(q.value()) : nullptr;
     }},
};

class EventQueueBackends : public testing::TestWithParam<Backend> {
 protected:
  eng::test::ScopedTempDir dir_;
};

TEST_P(EventQueueBackends, KeepsEventsWholeTypedAndInOrder) {
  auto queue = GetParam().open(dir_.path());
  ASSERT_TRUE(queue);
  const Event bare{std::string(kChannelEngine), "Session_1", {}, 5};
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

INSTANTIATE_TEST_SUITE_P(, EventQueueBackends, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& p) { return std::string(p.param.name); });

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

TEST(SqliteEventQueue, OpeningAnExistingQueueCreatesNothing) {
  eng::test::ScopedTempDir dir;
  auto q = openExistingEventQueue(dir.file("events.db"));
  EXPECT_FALSE(q);
  EXPECT_FALSE(std::filesystem::exists(dir.file("events.db")));
}

TEST(SqliteEventQueue, AFileThatIsNotAQueueIsMovedAsideWithAWarning) {
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  eng::LogCapture log;
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  EXPECT_EQ((*q)->size(), 0);
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
  EXPECT_TRUE(log.contains("moved to " + path + ".corrupt-1"));
  ASSERT_TRUE((*q)->append(impression(1)));
}

TEST(EventQueueText, ParametersPrintQuotedAndExact) {
  EXPECT_EQ(formatParameters({}), "[]");
  EXPECT_EQ(formatParameters({{"ad_platform", std::string("App\"Lovin")}, {"value", 0.1}, {"n", 3.0}}),
            "[ad_platform=\"App\\\"Lovin\", value=0.1, n=3]");
}

// --- Durability ---------------------------------------------------------------------------

// Kills and reaps the child if the test ends early.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
  int reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

bool readIndex(int fd, int* index) {
  char* out = reinterpret_cast<char*>(index);
  std::size_t got = 0;
  while (got < sizeof *index) {
    const ssize_t n = read(fd, out + got, sizeof *index - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

TEST(SqliteEventQueue, EveryAppendThatReturnedSurvivesSigkill) {
  constexpr int kKillAfter = 60;     // reports read before the kill
  constexpr int kMaxAppends = 1000000;  // far more than can happen before the kill
  eng::test::ScopedTempDir dir;
  const std::string path = dir.file("events.db");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Child: no gtest from here on; _exit skips the parent's atexit handlers.
    close(fds[0]);
    auto q = openSqliteEventQueue(path);
    if (!q) _exit(2);
    for (int i = 0; i < kMaxAppends; ++i) {
      if (!(*q)->append(impression(i))) _exit(3);
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  close(fds[1]);
  ChildGuard child(pid);

  int last = -1;
  for (int index; last + 1 < kKillAfter && readIndex(fds[0], &index); last = index)
    ASSERT_EQ(index, last + 1) << "reports out of order";
  ASSERT_EQ(last, kKillAfter - 1) << "the child stopped early";
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // Reports already in the pipe were made after their append returned: they count too.
  for (int index; readIndex(fds[0], &index); last = index) ASSERT_EQ(index, last + 1);
  close(fds[0]);
  const int status = child.reap();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-stream";

  eng::LogCapture log;
  auto q = openSqliteEventQueue(path);
  ASSERT_TRUE(q) << q.error();
  EXPECT_FALSE(log.contains("not a readable queue")) << "the queue was damaged by the kill";
  auto all = (*q)->readAll();
  ASSERT_TRUE(all) << all.error();
  // Every reported event is there, whole; the one in flight at the kill is whole or absent.
  ASSERT_GE(all->size(), static_cast<std::size_t>(last + 1));
  ASSERT_LE(all->size(), static_cast<std::size_t>(last + 2));
  for (std::size_t i = 0; i < all->size(); ++i)
    ASSERT_EQ((*all)[i].event, impression(static_cast<int>(i))) << "event " << i << " lost or torn";
}

}  // namespace
}  // namespace sdk::analytics
