// Scene data built to break the loader: wrong-typed object keys, numbers no double or float
// holds, and nesting deep enough to exhaust the stack. Each is refused with one line that
// names the file and the place, and loads nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

namespace {

// Objects nested as children `levels` deep (the root is level 1).
std::string nestedChildren(int levels) {
  // JSON depth grows by two per level, one for the object and one for its "children" list, so the
  // text is 2 * levels + 1 deep. 300 levels give 601, which the parser's limit of 2048 lets
  // through to the children check; 20000 give 40001, which the parser itself refuses.
  std::string s = R"({"objects":[)";
  for (int i = 1; i < levels; ++i) s += R"({"name":"L","children":[)";
  s += R"({"name":"Leaf"})";
  for (int i = 1; i < levels; ++i) s += "]}";
  return s + "]}";
}

// A Recorder whose "numbers" field holds `levels` nested lists.
std::string nestedValue(int levels) {
  // Six objects and lists enclose the value, so 65 levels make a JSON depth of 71: enough to trip
  // the value check, far below the parser's limit.
  return R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"numbers":)" +
         std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']') +
         "}}]}]}";
}

// `json` owns its text because some cases build it at run time.
struct Hostile {
  const char* name;
  std::string json;
  const char* expected;  // fragment of the one error line
  // GoogleTest finds this friend through the argument's type and prints the case by name instead
  // of its fields, which can hold over 200000 characters of JSON.
  friend void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }
};

class HostileScenes : public ::testing::TestWithParam<Hostile>, public test::WorldFixture {};

TEST_P(HostileScenes, AreRefusedWithOneBoundedLine) {
  auto r = world.scenes().loadFromText(GetParam().json, "bad.json");
  ASSERT_FALSE(r);
  // The printed error is cut to 400 characters, so an error that did repeat the whole input could
  // not flood the test output.
  EXPECT_NE(r.error().find(GetParam().expected), std::string::npos) << r.error().substr(0, 400);
  // Searching backwards from position 0 can match only at the front, so this is a prefix test.
  EXPECT_EQ(r.error().rfind("bad.json: ", 0), 0u) << r.error().substr(0, 400);
  EXPECT_EQ(r.error().find('\n'), std::string::npos);
  EXPECT_LT(r.error().size(), 1200u) << "the value is described by a bounded prefix";
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_TRUE(test::journal().empty());
}

// Some numbers would pass if they were narrowed before the check: 4294967296 is 2^32, whose low 32
// bits are 0, a valid layer. 1e300 fits a double but not a float; 1e400 fits neither, so the
// parser refuses it and gives a column. In ChildrenFarTooDeep the opening takes 12 characters and
// a level 24. After 1023 levels the depth is 2 + 2 * 1023 = 2048, so the next brace, at column 12
// + 1023 * 24 + 1 = 24565, is one too deep.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScenes,
    ::testing::Values(
        Hostile{"KeptAsString", R"({"objects":[{"name":"A","dontDestroyOnLoad":"yes"}]})",
                "object 'A': \"dontDestroyOnLoad\" must be true or false, got a string \"yes\""},
        Hostile{"KeptAsNumber", R"({"objects":[{"name":"A","dontDestroyOnLoad":1}]})",
                "\"dontDestroyOnLoad\" must be true or false, got a number 1"},
        Hostile{"LayerPastInt", R"({"objects":[{"name":"A","layer":4294967296}]})",
                "\"layer\" must be an integer from 0 to 31, got a number 4294967296"},
        Hostile{"PositionPastDouble", R"({"objects":[{"name":"A","position":[1e400,0,0]}]})",
                "bad.json: line 1, column 37: a number too large for a double: 1e400"},
        Hostile{"PositionPastFloat", R"({"objects":[{"name":"A","position":[1e300,0,0]}]})",
                "object 'A': position: a number out of range for a float"},
        Hostile{"FieldPastFloat", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"speed":-1e39}}]}]})",
                "Recorder.speed: a number out of range for a float"},
        Hostile{"FieldPastInt", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"counter":4294967296}}]}]})",
                "Recorder.counter: expected an integer from -2147483648 to 2147483647, got a number 4294967296"},
        Hostile{"ListenerNotBoolean",
                R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"onPoke":[{"target":"A:Recorder","method":"Bump","dynamic":1}]}}]}]})",
                "listener \"dynamic\" must be true or false"},
        Hostile{"ChildrenTooDeep", nestedChildren(300), "children nested deeper than 256 levels"},
        Hostile{"ChildrenFarTooDeep", nestedChildren(20000), "bad.json: line 1, column 24565: JSON nested deeper than 2048"},
        Hostile{"ValueTooDeep", nestedValue(65),
                "object 'A': Recorder.numbers: value nested deeper than 64 levels, got a list [[[[[[["},
        Hostile{"ValueFarTooDeep", nestedValue(100000), "JSON nested deeper than 2048 levels"}),
    [](const testing::TestParamInfo<Hostile>& p) { return std::string(p.param.name); });

TEST(SceneBounds, TheDeepestAllowedNestingLoads) {
  test::WorldFixture f;
  auto r = f.world.scenes().loadFromText(nestedChildren(eng::SceneManager::kMaxChildDepth), "deep.json");
  ASSERT_TRUE(r) << r.error().substr(0, 400);
  // The root counts as level 1 and a level holds one object, so the object count equals the depth.
  EXPECT_EQ(f.world.objectCount(), static_cast<std::size_t>(eng::SceneManager::kMaxChildDepth));
  EXPECT_FALSE(f.world.scenes().loadFromText(nestedValue(eng::SceneManager::kMaxValueDepth), "value.json"))
      << "a list of lists of ints is still the wrong type; the depth check lets it through to say so";
}

// The load runs inside the frame loop, so its failure shows up in the log, and the old scene may
// go only after the new one has proved good.
TEST(SceneBounds, ABadHandOverDuringPlayKeepsTheRunningScene) {
  test::WorldFixture f;
  ASSERT_TRUE(f.world.scenes().loadFromText(R"({"objects":[{"name":"Here"}]})", "here.json", eng::LoadSceneMode::Single));
  const std::string dir = testing::TempDir();
  {
    std::FILE* out = std::fopen((dir + "/Kept.json").c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(R"({"objects":[{"name":"A","dontDestroyOnLoad":"yes"}]})", out);
    // Closing flushes the text; without it the load below could find an empty file.
    std::fclose(out);
  }
  // Capture starts after the first load, so the line count below covers the hand-over alone.
  eng::LogCapture log;
  f.world.scenes().loadScene(dir + "/Kept.json");
  // The second frame shows that a failed load is dropped: trying it again would log a second line.
  f.world.runFrames(2, 0.02);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);
  EXPECT_TRUE(log.contains("Kept.json: object 'A': \"dontDestroyOnLoad\" must be true or false")) << log.lines()[0].message;
  EXPECT_NE(f.world.find("Here"), nullptr);
  std::remove((dir + "/Kept.json").c_str());
}

}  // namespace
