// Prefs: the process store slot and the data directory chosen from the environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace eng {
namespace {

// Leaves the process store as it found it.
class PrefsTest : public testing::Test {
 protected:
  // Takes ownership of whatever store is in place and leaves the slot empty, so each test starts
  // without data from an earlier one.
  void SetUp() override { previous_ = Prefs::install(nullptr); }
  // Runs after a failed assertion as well. If nothing was installed before, previous_ is null and
  // this simply empties the slot again.
  void TearDown() override { Prefs::install(std::move(previous_)); }

 private:
  std::unique_ptr<KeyValueStore> previous_;
};

TEST_F(PrefsTest, WorksOnAMemoryStoreBeforeAnyInstall) {
  // Nothing has been set yet, so the fallback 4 comes back.
  EXPECT_EQ(Prefs::GetInt("coins", 4), 4);
  Prefs::SetInt("coins", 9);
  Prefs::SetFloat("volume", 0.75f);
  Prefs::SetString("name", "Tam");
  EXPECT_EQ(Prefs::GetInt("coins"), 9);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(Prefs::GetString("name"), "Tam");
  Prefs::DeleteKey("coins");
  EXPECT_FALSE(Prefs::HasKey("coins"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("name"));
  EXPECT_EQ(Prefs::GetString("name", "none"), "none");
}

TEST_F(PrefsTest, InstallRoutesCallsAndHandsBackThePreviousStore) {
  auto first = makeMemoryStore();
  first->setInt("who", 1);
  // Ownership moves into Prefs on the next line and later into back. The object stays alive
  // throughout, so the raw pointer remains good for comparing identity.
  KeyValueStore* firstRaw = first.get();
  // SetUp emptied the slot, so there is no previous store to hand back.
  EXPECT_EQ(Prefs::install(std::move(first)), nullptr);
  EXPECT_EQ(&Prefs::store(), firstRaw);
  EXPECT_EQ(Prefs::GetInt("who"), 1);

  auto back = Prefs::install(makeMemoryStore());
  EXPECT_EQ(back.get(), firstRaw);
  EXPECT_FALSE(Prefs::HasKey("who"));
  Prefs::SetInt("who", 2);
  // The write of 2 went to the new store; the one handed back still holds its 1.
  EXPECT_EQ(back->getInt("who"), 1);

  // Uninstalling goes back to a fresh memory store.
  EXPECT_NE(Prefs::install(nullptr), nullptr);
  EXPECT_FALSE(Prefs::HasKey("who"));
}

// Sets or unsets variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Stores the name pointer without copying the text, so the name must outlive this object, as a
  // string literal does. The old value is copied, because changing the environment may invalidate
  // what getenv returned.
  void set(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    apply(name, value);
  }
  ~ScopedEnv() {
    // Undone in reverse so that a variable set twice ends on its oldest value: going from A to B
    // to C saves A, then B, and restores B, then A.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
  }

 private:
  static void apply(const char* name, const std::optional<std::string>& value) {
    // nullopt removes the variable, while an empty string leaves it set but empty. The final 1
    // makes setenv overwrite an existing value.
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// In xdg and home, nullopt means the variable is unset, which is a separate case from an empty
// string.
struct DataDirCase {
  const char* name;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }

class DefaultDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDir, FollowsTheEnvironment) {
  // The environment is shared by the whole process, so the destructor puts it back even when the
  // expectation fails.
  ScopedEnv env;
  env.set("XDG_DATA_HOME", GetParam().xdg);
  env.set("HOME", GetParam().home);
  EXPECT_EQ(defaultDataDir(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultDataDir,
    testing::Values(DataDirCase{"XdgWins", "/xdg", "/home/u", "/xdg/tiptoe"},
                    DataDirCase{"HomeWhenXdgUnset", std::nullopt, "/home/u", "/home/u/.local/share/tiptoe"},
                    DataDirCase{"HomeWhenXdgEmpty", "", "/home/u", "/home/u/.local/share/tiptoe"},
                    DataDirCase{"HomeWhenXdgRelative", "data", "/home/u", "/home/u/.local/share/tiptoe"},
                    DataDirCase{"WorkingDirWhenNeither", std::nullopt, std::nullopt, "./tiptoe-data"},
                    DataDirCase{"WorkingDirWhenHomeEmpty", std::nullopt, "", "./tiptoe-data"}),
    [](const testing::TestParamInfo<DataDirCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace eng
