// Reading a whole file through the one helper: the bytes as stored, or one line naming the
// path and why (a folder, nothing there, a NUL in the name); and names inside a folder,
// with links followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/FileText.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder that holds just one empty subfolder, "inside", so there is a place
// within it and a place right outside it. The process id in the name keeps parallel runs apart.
// SetUp still clears the folder first, since an id can come round again after a run that stopped
// before TearDown.
class FileText : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("filetext-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "inside");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(FileText, ReadsTheBytesAsStored) {
  // The length is passed because the text holds a NUL, where a plain C string would end: 8 bytes
  // of JSON, then NUL, 0xff, CR and LF make 12.
  const std::string bytes("{\"a\": 1}\0\xff\r\n", 12);
  // The temporary stream is destroyed at the end of this statement, which puts the data in the
  // file before it is read. Binary mode keeps the CR LF pair as it is.
  std::ofstream(at("f.json"), std::ios::binary) << bytes;
  auto r = eng::readFileText(at("f.json"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), bytes);
  std::ofstream(at("empty"), std::ios::binary).flush();
  EXPECT_EQ(eng::readFileText(at("empty")).value(), "");
}

TEST_F(FileText, EachFailureIsOneLineThatStartsWithThePath) {
  // A link that points at itself can never be resolved, which gives the last case its error.
  fs::create_symlink(at("loop"), at("loop"));
  // The message gives the path as it was passed: a trailing slash stays, an empty path shows as a
  // pair of quotes, and a NUL is spelled as a backslash and a 0.
  const struct {
    std::string path, expected;
  } cases[] = {
      {at("inside"), at("inside") + ": cannot be read: is a directory"},
      {at("inside") + "/", at("inside") + "/: cannot be read: is a directory"},
      {at("none.json"), at("none.json") + ": cannot be read: no such file"},
      {"", "\"\": cannot be read: no such file"},
      {at("a") + std::string("\0b", 2), at("a") + "\\0b: cannot be read: the name holds a NUL byte"},
      {at("loop"), at("loop") + ": cannot be read: too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    auto r = eng::readFileText(c.path);
    ASSERT_FALSE(r) << c.expected;
    EXPECT_EQ(r.error(), c.expected);
  }
  EXPECT_FALSE(eng::fileExists(at("none.json")));
  EXPECT_FALSE(eng::fileExists(std::string("a\0b", 3)));
  EXPECT_TRUE(eng::fileExists(at("inside")));
}

TEST_F(FileText, ANameInsideAFolderStaysThereWhereverItsLinksLead) {
  std::ofstream(at("inside/real.json")) << "{}";
  std::ofstream(at("outside.json")) << "{}";
  fs::create_symlink("real.json", dir / "inside/near.json");
  fs::create_symlink(at("outside.json"), dir / "inside/far.json");
  // A relative link is resolved from the folder that holds it, so "inside/up" is the test folder,
  // and "up/outside.json" reaches a real file outside without a ".." in the name.
  fs::create_symlink("..", dir / "inside/up");
  const std::string folder = at("inside");
  EXPECT_EQ(eng::fileInsideFolder(folder, "real.json").value(), folder + "/real.json");
  EXPECT_TRUE(eng::fileInsideFolder(folder, "near.json"));
  EXPECT_TRUE(eng::fileInsideFolder(folder, "not/yet/there.bin")) << "a file to be written";
  // The first two names look harmless and are refused only because links are followed; the other
  // three can be refused from their text alone.
  const struct {
    const char* name;
    std::string expected;
  } refused[] = {
      {"far.json", "leads out of the folder"},
      {"up/outside.json", "leads out of the folder"},
      {"../outside.json", "must not step out of the folder"},
      {"/etc/hostname", "must be a path relative to the folder"},
      {"", "must be a path relative to the folder"},
  };
  for (const auto& c : refused) {
    auto r = eng::fileInsideFolder(folder, c.name);
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.name << ": " << r.error();
  }
  EXPECT_FALSE(eng::fileInsideFolder(folder, std::string("a\0b", 3)));
}

}  // namespace
