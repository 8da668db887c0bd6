// The SQLite store's file handling: directories, files that are not stores, paths where
// no store can live, and writes that must survive the process being killed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileBytes.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/KillMidStream.h"
#include "engine/storage/ScopedTempDir.h"
#include "engine/storage/SqliteDatabase.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

int warnings(const LogCapture& log) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.level == LogLevel::Warning;
  return n;
}

class SqliteStoreTest : public testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> open(const std::string& path) {
    auto opened = openSqliteStore(path);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(opened.value()) : nullptr;
  }

  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("prefs.db");
  LogCapture log_;
};

TEST_F(SqliteStoreTest, CreatesMissingParentDirectories) {
  const std::string deep = dir_.file("a/b/c/prefs.db");
  auto store = open(deep);
  ASSERT_TRUE(store);
  store->setInt("coins", 12);
  store.reset();
  store = open(deep);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("coins"), 12);
  EXPECT_EQ(warnings(log_), 0);
}

// --- Files that are not stores ---------------------------------------------------------

// A real store holding `keys` keys, as bytes (closed, so the log is checkpointed away).
std::string realStoreBytes(const std::string& scratch, int keys) {
  {
    auto opened = openSqliteStore(scratch);
    EXPECT_TRUE(opened) << opened.error();
    if (!opened) return {};
    for (int i = 0; i < keys; ++i) opened.value()->setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  return readFile(scratch);
}

std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<char>(x >> 24);
  }
  return bytes;
}

// A valid database whose kv table has other columns: somebody else's file.
std::string foreignDatabaseBytes(const std::string& scratch) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return readFile(scratch);
}

struct CorruptCase {
  const char* name;
  std::string (*bytes)(const std::string& scratch);
  bool staleWal;  // a -wal file of garbage lies next to the file
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

const CorruptCase kCorruptCases[] = {
    {"Garbage", [](const std::string&) { return garbage(8192); }, false},
    {"GarbageWithStaleWal", [](const std::string&) { return garbage(8192); }, true},
    {"TextFile", [](const std::string&) { return std::string("volume=0.5\nname=player\n"); }, false},
    {"TruncatedHeader", [](const std::string& s) { return realStoreBytes(s, 3).substr(0, 60); }, false},
    {"TruncatedPages",
     [](const std::string& s) {
       auto bytes = realStoreBytes(s, 400);
       return bytes.substr(0, bytes.size() / 2);
     },
     false},
    {"ForeignSchema", foreignDatabaseBytes, false},
};

class SqliteCorruptFile : public SqliteStoreTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(SqliteCorruptFile, IsMovedAsideAndAFreshStoreStarts) {
  const std::string bytes = GetParam().bytes(dir_.file("scratch.db"));
  ASSERT_FALSE(bytes.empty());
  writeFile(path_, bytes);
  const std::string walBytes = garbage(4096);
  if (GetParam().staleWal) writeFile(path_ + "-wal", walBytes);
  log_.clear();

  auto store = open(path_);
  ASSERT_TRUE(store);
  const std::string aside = path_ + ".corrupt-1";
  // Compared as a flag: a dump of two binary files helps nobody.
  EXPECT_TRUE(readFile(aside) == bytes) << "the file moved aside was changed";
  // SQLite drops a -wal that does not match its file when it closes it; either way it
  // must not be replayed into the fresh store.
  if (GetParam().staleWal) {
    EXPECT_FALSE(readFile(path_ + "-wal") == walBytes) << "the stale -wal was left to the fresh store";
  }
  ASSERT_EQ(warnings(log_), 1);
  EXPECT_TRUE(log_.contains(path_ + " ")) << log_.lines()[0].message;
  EXPECT_TRUE(log_.contains(aside)) << log_.lines()[0].message;

  // The game starts on defaults and the fresh file keeps what it is given.
  EXPECT_FALSE(store->hasKey("key0"));
  EXPECT_EQ(store->getInt("volume", 7), 7);
  store->setInt("volume", 3);
  store.reset();
  log_.clear();
  store = open(path_);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("volume"), 3);
  EXPECT_EQ(warnings(log_), 0);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteCorruptFile, testing::ValuesIn(kCorruptCases),
                         [](const testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

TEST_F(SqliteStoreTest, CorruptFileTakesTheFirstFreeAsideName) {
  writeFile(path_ + ".corrupt-1", "older");
  writeFile(path_ + ".corrupt-3", "oldest");
  writeFile(path_, garbage(1000));
  ASSERT_TRUE(open(path_));
  EXPECT_EQ(readFile(path_ + ".corrupt-1"), "older");
  EXPECT_TRUE(readFile(path_ + ".corrupt-2") == garbage(1000));
  EXPECT_EQ(readFile(path_ + ".corrupt-3"), "oldest");
  EXPECT_TRUE(log_.contains(path_ + ".corrupt-2"));
}

TEST_F(SqliteStoreTest, EmptyFileIsAnEmptyStore) {
  writeFile(path_, "");
  auto store = open(path_);
  ASSERT_TRUE(store);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_EQ(warnings(log_), 0);
}

// A file in use is not a broken file: the second opener fails and the file stays.
TEST_F(SqliteStoreTest, ASecondOpenerFailsWhileTheFirstHoldsTheFile) {
  {
    auto earlier = open(path_);
    ASSERT_TRUE(earlier);
    earlier->setInt("coins", 1);
  }
  // Only opened, not yet written: the lock is held from the open on.
  auto first = open(path_);
  ASSERT_TRUE(first);

  auto second = openSqliteStore(path_, SqliteStoreOptions{.lockWaitMs = 0});
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("locked"), std::string::npos) << second.error();
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_EQ(warnings(log_), 0);
  first->setInt("coins", 2);
  EXPECT_EQ(first->getInt("coins"), 2);

  first.reset();
  auto third = open(path_);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->getInt("coins"), 2);
}

// --- Paths where no store can live -------------------------------------------------------

struct UnusableCase {
  const char* name;
  std::string (*prepare)(const test::ScopedTempDir& dir);  // returns the path to open
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

const UnusableCase kUnusableCases[] = {
    {"ParentIsAFile",
     [](const test::ScopedTempDir& dir) {
       writeFile(dir.file("blocker"), "x");
       return dir.file("blocker/prefs.db");
     }},
    {"PathIsADirectory",
     [](const test::ScopedTempDir& dir) {
       fs::create_directory(dir.file("prefs.db"));
       return dir.file("prefs.db");
     }},
    {"EmptyPath", [](const test::ScopedTempDir&) { return std::string(); }},
};

class SqliteUnusablePath : public SqliteStoreTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(SqliteUnusablePath, FailsWithoutTouchingWhatIsThere) {
  const std::string path = GetParam().prepare(dir_);
  auto opened = openSqliteStore(path);
  ASSERT_FALSE(opened);
  EXPECT_FALSE(opened.error().empty());
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  EXPECT_EQ(warnings(log_), 0);

  // The boot path falls back to memory: the game runs, nothing is kept.
  auto fallback = openStoreOrMemory(path);
  ASSERT_TRUE(fallback);
  fallback->setInt("coins", 5);
  EXPECT_EQ(fallback->getInt("coins"), 5);
  EXPECT_EQ(warnings(log_), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteUnusablePath, testing::ValuesIn(kUnusableCases),
                         [](const testing::TestParamInfo<UnusableCase>& p) { return std::string(p.param.name); });

// --- Durability ---------------------------------------------------------------------------

// Built by appending: GCC 12 warns falsely on "k" + std::to_string().
std::string indexKey(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

TEST_F(SqliteStoreTest, EveryWriteThatReturnedSurvivesSigkill) {
  constexpr int kKillAfter = 150;      // reports read before the kill
  constexpr int kMaxWrites = 1000000;  // far more than can happen before the kill
  // Every write whose report the parent read had returned before the kill.
  int last = -1;
  ASSERT_NO_FATAL_FAILURE(test::killMidStream(
      kKillAfter,
      [&](int reportFd) {
        auto opened = openSqliteStore(path_);
        if (!opened) _exit(2);
        auto& store = *opened.value();
        for (int i = 0; i < kMaxWrites; ++i) {
          store.setInt(indexKey(i), i);
          if (!test::reportIndex(reportFd, i)) _exit(3);
        }
      },
      &last));

  auto store = open(path_);
  ASSERT_TRUE(store);
  EXPECT_EQ(warnings(log_), 0) << "the store was not readable after the kill";
  std::vector<int> lost;
  for (int i = 0; i <= last; ++i)
    if (store->getInt(indexKey(i), -1) != i) lost.push_back(i);
  EXPECT_TRUE(lost.empty()) << lost.size() << " of " << last + 1 << " reported writes lost, first k" << lost[0];
  // The write in flight at the kill is either whole or absent.
  const int next = store->getInt(indexKey(last + 1), -1);
  EXPECT_TRUE(next == -1 || next == last + 1);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// --- Files from elsewhere -------------------------------------------------------------------

// A store a newer game wrote is neither used nor written: the run falls back to memory and
// says so in one line, and the file stays byte for byte.
TEST_F(SqliteStoreTest, AStoreFromANewerGameIsRefusedAndLeftAsItIs) {
  open(path_)->setInt("coins", 5);
  {
    auto db = SqliteDatabase::open(path_, {.create = false, .exclusiveLock = true, .logName = "newer"});
    ASSERT_TRUE(db.status);
    ASSERT_TRUE(db.db.run("PRAGMA user_version = 99", "stamp"));
  }
  const std::string before = readFile(path_);
  auto refused = openSqliteStore(path_);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("newer version of the game (schema 99"), std::string::npos) << refused.error();

  auto fallback = openStoreOrMemory(path_);
  EXPECT_EQ(fallback->getInt("coins"), 0) << "nothing of the newer file is used";
  fallback->setInt("coins", 6);
  EXPECT_EQ(warnings(log_), 1);
  EXPECT_TRUE(log_.contains("using a memory store"));
  EXPECT_EQ(readFile(path_), before);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SqliteStoreTest, AStoreIsStampedWithItsSchemaVersion) {
  open(path_)->setInt("coins", 5);
  auto db = SqliteDatabase::open(path_, {.create = false, .exclusiveLock = true, .logName = "check"});
  ASSERT_TRUE(db.status);
  std::string version;
  ASSERT_TRUE(db.db.run("PRAGMA user_version", "read", &version));
  EXPECT_EQ(version, "1");
}

// The store a read-only data folder gets: the file's values, this run's changes over them.
TEST(OverlayStore, ReadsTheFileAndKeepsChangesInMemory) {
  auto base = makeMemoryStore();
  base->setInt("coins", 5);
  base->setString("name", "Tam");
  base->setFloat("volume", 0.5f);
  auto* file = base.get();
  auto store = makeOverlayStore(std::move(base));
  EXPECT_EQ(store->getInt("coins"), 5);
  EXPECT_TRUE(store->hasKey("name"));
  store->setInt("coins", 6);
  store->deleteKey("name");
  store->setString("volume", "loud");
  EXPECT_EQ(store->getInt("coins"), 6);
  EXPECT_FALSE(store->hasKey("name"));
  EXPECT_EQ(store->getString("name", "none"), "none");
  EXPECT_EQ(store->getFloat("volume"), 0.0f) << "a key written as another kind reads that kind's default";
  store->setString("name", "Sam");
  EXPECT_EQ(store->getString("name"), "Sam");
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("coins"));
  store->setInt("late", 1);
  EXPECT_EQ(store->getInt("late"), 1);
  EXPECT_EQ(file->getInt("coins"), 5) << "nothing reaches the file";
  EXPECT_EQ(file->getString("name"), "Tam");
  EXPECT_FALSE(file->hasKey("late"));
  EXPECT_EQ(makeOverlayStore(nullptr)->getInt("coins", 3), 3);
}

}  // namespace
}  // namespace eng
