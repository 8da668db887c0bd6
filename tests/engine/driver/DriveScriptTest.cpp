// Script loading: both layouts, and every shape error caught before a step runs.
#include <gtest/gtest.h>

#include <ostream>

#include "DriverFixture.h"

namespace {

using eng::DriveState;

// Gives scripts as text to the fixture's driver and checks what loading makes of them. Good
// scripts are played, and their answer lines arrive in the fixture's list; bad ones must give one
// exact error and leave the driver unable to run. The cases of BadScript share a single test body,
// which compares either the whole message or its start. World, driver and lines are new for each
// test, but within a test they carry over from one play to the next.
class DriveScriptTest : public test::DriverFixture {};

TEST_F(DriveScriptTest, JsonLinesAndAnArrayPlayTheSame) {
  // Five lines but two steps: the # line, the // line and the blank one are skipped, and the
  // "comment" member of the tap is accepted.
  const char* script = R"(# open the menu
{"tap": "Canvas/Panel/Button", "comment": "the big one"}

// then look
{"query": "widget", "path": "Canvas/Panel/Status"}
)";
  ASSERT_EQ(play(script), DriveState::Finished) << driver.failure().message;
  // The array holds the query alone. The world still shows the result of the first script's tap,
  // so the same question must give the same line in either layout.
  ASSERT_EQ(play(R"([{"query": "widget", "path": "Canvas/Panel/Status"}])"), DriveState::Finished);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(answer(0)["displayText"], "Clicked");
}

TEST_F(DriveScriptTest, AFailedLoadRunsNothing) {
  EXPECT_FALSE(driver.loadFile("/nonexistent/drive.json"));
  EXPECT_EQ(driver.failure().message, "/nonexistent/drive.json: cannot open the script");
  EXPECT_EQ(driver.run(), DriveState::Failed);
  // Status 2 stands for a script that cannot be loaded; a step that times out ends with 1 instead.
  EXPECT_EQ(driver.failure().exitStatus, 2);
  EXPECT_TRUE(lines.empty());
}

struct BadScript {
  const char* text;
  const char* message;  // the whole error, or its start when it ends in "..."
  // GoogleTest prints the parameter through this, so a failing case shows its script.
  friend std::ostream& operator<<(std::ostream& o, const BadScript& c) { return o << c.text; }
};
class BadScriptTest : public DriveScriptTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScriptTest, IsRejectedWithOneLineNamingTheStep) {
  auto st = driver.load(GetParam().text, "test.json");
  ASSERT_FALSE(st);
  std::string want = GetParam().message;
  // The size check keeps the subtraction from wrapping below zero on a short message. With the
  // dots removed, "test.json: step 1: empty step..." has to match just the start of the error.
  if (want.size() > 3 && want.substr(want.size() - 3) == "...") {
    want.resize(want.size() - 3);
    EXPECT_EQ(st.error().substr(0, want.size()), want) << st.error();
  } else {
    // Without the dots the message is compared whole, so added or lost words at its end fail too.
    EXPECT_EQ(st.error(), want);
  }
  EXPECT_EQ(st.error().find('\n'), std::string::npos);
  EXPECT_EQ(driver.run(), DriveState::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadScriptTest,
    ::testing::Values(
        BadScript{R"([{"wait": 1}, {"wiat": 1}])",
                  "test.json: step 2: unknown step kind \"wiat\" (known: wait, waitReal, frames, timeScale, move, "
                  "walk, aim, tap, key, typeText, query, player, camera)"},
        BadScript{R"([{"wait": 1, "tap": "A"}])", "test.json: step 1: one step, two kinds: \"wait\" and \"tap\""},
        BadScript{R"([{}])", "test.json: step 1: empty step..."},
        BadScript{R"([3])", "test.json: step 1: a step is a JSON object, got a number 3"},
        BadScript{R"([{"wait": -1}])", "test.json: step 1 (wait): \"wait\" expects game seconds (a number from 0 to "
                                       "86400), got a number -1"},
        BadScript{R"([{"frames": 1.5}])", "test.json: step 1 (frames): \"frames\" expects a frame count..."},
        BadScript{R"([{"walk": [1, 2]}])", "test.json: step 1 (walk): \"walk\" expects a point [x, y, z] or a list "
                                           "of points (metres, each from -1e6 to 1e6), got a list [1,2]"},
        BadScript{R"([{"walk": [0, 0, 0], "sprnt": true}])", "test.json: step 1 (walk): unknown key \"sprnt\" for walk"},
        BadScript{R"([{"walk": [0, 0, 0], "sprint": "yes"}])",
                  "test.json: step 1 (walk): \"sprint\" expects true or false, got a string \"yes\""},
        BadScript{R"([{"aim": 5}])", "test.json: step 1 (aim): \"aim\" expects an object path or a point..."},
        BadScript{R"([{"query": "object"}])",
                  "test.json: step 1 (query object): query object needs \"path\" (an object path)"},
        BadScript{R"([{"query": "key", "name": "A", "type": "bool"}])",
                  "test.json: step 1 (query key): \"type\" expects \"int\", \"float\" or \"string\"..."},
        BadScript{R"([{"query": "log", "path": "A"}])", "test.json: step 1 (query log): unknown key \"path\"..."},
        BadScript{R"([{"wait": 1})", "test.json: line 1, column 13: malformed JSON: ..."},
        BadScript{"{\"wait\": 1}\n{\"tap\": }", "test.json: line 2, column 9: malformed JSON: ..."},
        BadScript{"# setup\n{\"wait\": 1}\n{\"bogus\": 1}", "test.json: step 2 (line 3): unknown step kind..."}));

}  // namespace
