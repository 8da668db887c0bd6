// Moving a file that is not a database aside: what goes with it, and the bounded search
// for a free name.
#include "engine/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/FileBytes.h"
#include "engine/storage/ScopedTempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

class SqliteMoveAside : public testing::Test {
 protected:
  test::ScopedTempDir dir_;
  const std::string path_ = dir_.file("data.db");
};

// The logs go with the file, so neither is replayed into a fresh database at the path; a
// link whose target is gone still holds its name.
TEST_F(SqliteMoveAside, TakesTheLogsAlongAndSkipsADanglingLink) {
  fs::create_symlink(dir_.file("gone"), path_ + ".corrupt-1");
  writeFile(path_, "main");
  writeFile(path_ + "-wal", "wal");
  writeFile(path_ + "-journal", "journal");
  writeFile(path_ + "-shm", "shm");

  auto aside = SqliteDatabase::moveAside(path_);
  ASSERT_TRUE(aside) << aside.error();
  const std::string expected = path_ + ".corrupt-2";
  EXPECT_EQ(aside.value(), expected);
  EXPECT_EQ(readFile(expected), "main");
  EXPECT_EQ(readFile(expected + "-wal"), "wal");
  EXPECT_EQ(readFile(expected + "-journal"), "journal");
  for (const char* suffix : {"", "-wal", "-journal", "-shm"})
    EXPECT_FALSE(fs::exists(path_ + suffix)) << path_ + suffix << " was left behind";
  EXPECT_FALSE(fs::exists(expected + "-shm"));
  EXPECT_TRUE(fs::is_symlink(path_ + ".corrupt-1"));
}

TEST_F(SqliteMoveAside, FailsAndLeavesTheFileWhenEveryNameIsTaken) {
  for (int n = 1; n <= SqliteDatabase::kMaxAsideCopies; ++n) writeFile(path_ + ".corrupt-" + std::to_string(n), "");
  writeFile(path_, "main");

  auto aside = SqliteDatabase::moveAside(path_);
  ASSERT_FALSE(aside);
  EXPECT_NE(aside.error().find("no free name"), std::string::npos) << aside.error();
  EXPECT_EQ(readFile(path_), "main");
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-" + std::to_string(SqliteDatabase::kMaxAsideCopies + 1)));
}

}  // namespace
}  // namespace eng
