// Values a run cannot honour, and input built to exhaust the parser, refused when the script
// loads: before the first step runs, with one line naming the place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"

namespace {

// Loads one bad script per case into a new driver and checks that the refusal is a single short
// line with the expected start. It then calls run after the failed load, which must report Failed
// with exit status 2. A separate test goes through key names, some that load and some that are
// refused, without running them. No state is shared between tests: each makes its own world, and
// the driver is built on that world.
struct OutOfRange {
  const char* name;
  // Owns its text because the DeepValue case is joined together at run time; a plain pointer into
  // that temporary would dangle.
  std::string text;
  const char* start;  // the start of the one error line
  // Prints the name alone, which keeps the 100,000 brackets of DeepValue out of the test output.
  friend void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }
};

class DriveScriptRangeTest : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(DriveScriptRangeTest, IsRefusedAtLoad) {
  eng::World world;
  eng::ScriptDriver driver(world);
  auto st = driver.load(GetParam().text, "test.json");
  ASSERT_FALSE(st);
  // Cuts the error to the length of the expected start, so a case may leave the rest of the
  // message open.
  EXPECT_EQ(st.error().substr(0, std::string(GetParam().start).size()), GetParam().start) << st.error();
  EXPECT_EQ(st.error().find('\n'), std::string::npos);
  EXPECT_LT(st.error().size(), 300u) << "a bad value is described by a bounded prefix";
  // A driver whose load failed has nothing to play, and run must say so instead of finishing an
  // empty script.
  EXPECT_EQ(driver.run(), eng::DriveState::Failed);
  EXPECT_EQ(driver.failure().exitStatus, 2);
}

// The frame limit is 86400 seconds at 50 frames a second, 4320000, so 4320001 is the first count
// refused. FarMove's 1e308 still fits a double and fails on the position range, while 1e400 fails
// in the parser at column 10, where the number starts. In DeepValue the first bracket is at column
// 26 and the object is already one level, so the 65th bracket, at column 90, opens level 66.
INSTANTIATE_TEST_SUITE_P(
    Steps, DriveScriptRangeTest,
    ::testing::Values(
        OutOfRange{"HugeTimeScale", R"([{"timeScale": 1e30}])",
                   "test.json: step 1 (timeScale): \"timeScale\" expects a number from 0 to 100, got a number 1e+30"},
        OutOfRange{"HugeFrameCount", R"([{"frames": 9223372036854775807}])",
                   "test.json: step 1 (frames): \"frames\" expects a frame count (an integer from 0 to 4320000, a day of frames)"},
        OutOfRange{"FramesPastADay", R"([{"frames": 4320001}])", "test.json: step 1 (frames): \"frames\" expects"},
        OutOfRange{"FarMove", R"([{"move": [1e308, 1e308, 1e308]}])", "test.json: step 1 (move): \"move\" expects a position"},
        OutOfRange{"FarWalk", R"([{"walk": [[0, 0, 0], [0, 0, 1e7]]}])", "test.json: step 1 (walk): \"walk\" expects"},
        OutOfRange{"WildYaw", R"([{"move": [0, 0, 0], "yaw": 1e9}])", "test.json: step 1 (move): \"yaw\" expects degrees"},
        OutOfRange{"LongWait", R"([{"wait": 1e7}])", "test.json: step 1 (wait): \"wait\" expects game seconds"},
        OutOfRange{"UnknownKey", R"([{"key": "NotAKey"}])", "test.json: step 1 (key): \"key\" expects a key name"},
        OutOfRange{"NumberPastDouble", "{\"wait\": 1e400}",
                   "test.json: line 1, column 10: a number too large for a double: 1e400"},
        OutOfRange{"DeepValue", "{\"query\": \"deep\", \"arg\": " + std::string(100000, '[') + "}",
                   "test.json: line 1, column 90: JSON nested deeper than 65 levels"}),
    [](const testing::TestParamInfo<OutOfRange>& p) { return std::string(p.param.name); });

TEST(DriveScriptKeys, KeyboardMouseAndActionNamesLoad) {
  eng::World world;
  eng::ScriptDriver driver(world);
  // One driver takes all the loads in turn. The names hold no quotes or backslashes, so they can
  // be spliced into the JSON unescaped.
  for (const char* key : {"E", "W", "7", "Space", "Left Shift", "F11", "F24", "Keypad 5", "Escape", "Mouse Left",
                          "Action", "Back", "Pause", "Pad South", "Pad Start", "Pad Left Shoulder"})
    EXPECT_TRUE(driver.load(std::string(R"({"key": ")") + key + "\"}", "keys.jsonl")) << key;
  // Near misses of the names above: E loads but e does not, F24 loads but F25 does not, and Shift
  // needs its side, as in Left Shift.
  for (const char* key : {"e", "F0", "F25", "Shift", "Keypad", "Ctrl", "Pad A"})
    EXPECT_FALSE(driver.load(std::string(R"({"key": ")") + key + "\"}", "keys.jsonl")) << key;
}

}  // namespace
