// The driver against the test room: walking and aiming through the player's input, taps
// through UI hit-testing, waits on both clocks, the answers, and failures that name the step.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "DriverFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/player/FirstPersonController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::DriveState;
using eng::Vector3;
using json = nlohmann::json;

// Plays short scripts in the test room and compares the world afterwards with what a player's
// input would have caused. The driver acts through input state and UI events, so the tests read
// positions, widget text, key counts and clocks from the world, and query results from the
// collected answer lines. Failures are checked by step number, exit status and message. Each test
// gets a new world, but time, time scale and widget state carry over between plays within it, so
// several tests depend on the order of their scripts.
float horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ScriptDriverTest : public test::DriverFixture {
 protected:
  Vector3 playerPos() { return object("Player").transform().position(); }
  // The raw text with its markup, so an untouched widget reads "<b>Ready</b>" and not "Ready".
  std::string status() { return object("Canvas/Panel/Status").getComponent<eng::ui::Text>()->text; }
};

// --- walking -----------------------------------------------------------------

struct WalkCase {
  bool sprint;
  // Must agree with the speeds of the room's controller; the object query test below reads its
  // walkSpeed as 2.5.
  float speed;  // m/s the controller walks at
  friend std::ostream& operator<<(std::ostream& o, const WalkCase& c) { return o << (c.sprint ? "sprint" : "walk"); }
};
class WalkTest : public ScriptDriverTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, ReachesEveryPointAtTheControllersSpeed) {
  const double t0 = world.time().time;
  // Taken before the script plays, because the length of the first leg is measured from here.
  const Vector3 start = playerPos();
  std::string script = R"([{"walk": [[2, 0, 0], [-1, 0, 1]], "sprint": )" +
                       std::string(GetParam().sprint ? "true" : "false") + "}]";
  ASSERT_EQ(play(script), DriveState::Finished) << driver.failure().message;
  // Height is left out of the distance: the target has y 0 while the player's position rests near
  // 0.8.
  EXPECT_LE(horizontal(playerPos(), {-1, 0, 1}), 0.2f);
  // The path is walked by the controller at its speed, not teleported.
  const float length = horizontal(start, {2, 0, 0}) + horizontal({2, 0, 0}, {-1, 0, 1}) - 0.4f;
  // The length drops 0.4 m, 0.2 for each of the two points, as a walk may end that far short of
  // its target. The second leg alone is the root of 9 + 1, about 3.16 m: some 1.26 s at 2.5 m/s
  // and 0.70 s at 4.5, so a walk at the wrong speed falls outside the 0.15 s.
  EXPECT_NEAR(world.time().time - t0, length / GetParam().speed, 0.15);
  EXPECT_NEAR(playerPos().y, 0.8f, 0.02f) << "stays on the floor";
  auto& in = eng::InputState::of(world);
  EXPECT_EQ(in.move.y, 0) << "the stick is let go at the end";
  EXPECT_FALSE(in.sprint);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WalkTest, ::testing::Values(WalkCase{false, 2.5f}, WalkCase{true, 4.5f}));

TEST_F(ScriptDriverTest, AWalkIntoAWallTimesOutWhereTheWallStopsIt) {
  // The empty wait makes the walk step 2, so the step number below cannot be right by default.
  EXPECT_EQ(play(R"([{"wait": 0}, {"walk": [0, 0, 5], "timeout": 4}])"), DriveState::Failed);
  EXPECT_EQ(driver.failure().step, 2);
  // A step that ran and did not reach its goal gives 1; names that do not exist give 2.
  EXPECT_EQ(driver.failure().exitStatus, 1);
  EXPECT_NE(driver.failure().message.find("test.json: step 2 (walk): did not reach point 1 of 1 [0.00, 0.00, 5.00] "
                                          "within 4.0 game seconds"),
            std::string::npos)
      << driver.failure().message;
  // The wall is centred at z 3 and is 0.2 thick, so its near face is at 2.9; less the capsule's
  // 0.3 radius, the player stops at 2.6.
  EXPECT_NEAR(playerPos().z, 3 - 0.1f - 0.3f, 0.02f) << "the capsule rests against the wall";
  // A failed walk must let go of the stick as well, or the player would go on pushing in later
  // frames.
  EXPECT_EQ(eng::InputState::of(world).move.y, 0);
}

TEST_F(ScriptDriverTest, MoveTeleportsThePlayerAndSetsItsHeading) {
  // Yaw 90 turns the heading from +z to +x. The height asked for is 0.81, not the 0.8 the player
  // rests at, so the comparison shows that y was set too.
  ASSERT_EQ(play(R"([{"move": [1, 0.81, 1], "yaw": 90}])"), DriveState::Finished);
  EXPECT_TRUE(eng::approxEqual(playerPos(), {1, 0.81f, 1}));
  EXPECT_TRUE(eng::approxEqual(object("Player").transform().forward(), {1, 0, 0}));
}

// --- aiming ------------------------------------------------------------------

struct AimCase {
  // Spliced into the script as raw JSON, so an object path carries its own quotes and a point is a
  // bare list.
  const char* target;  // the script's "aim" value
  Vector3 point;       // where the camera should look
  friend std::ostream& operator<<(std::ostream& o, const AimCase& c) { return o << c.target; }
};
class AimTest : public ScriptDriverTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, TurnsTheBodyAndPitchesTheCameraOntoTheTarget) {
  ASSERT_EQ(play(std::string(R"([{"aim": )") + GetParam().target + "}]"), DriveState::Finished)
      << driver.failure().message;
  auto& cam = object("Player/Camera").transform();
  // Measured from where the camera is after the turn, since that is where it looks from.
  Vector3 want = (GetParam().point - cam.position()).normalized();
  // For unit vectors the dot product is the cosine of the angle between them, so being above
  // cos(0.1 degrees) means the aim is off by less than 0.1 degrees in whatever direction.
  EXPECT_GT(eng::dot(cam.forward(), want), std::cos(0.1f * eng::mathf::kDeg2Rad))
      << "forward " << cam.forward().x << ", " << cam.forward().y << ", " << cam.forward().z;
  // Yaw went to the body and pitch to the pivot, through the controller's own look state, so
  // the next look input carries on from here.
  Vector3 body = object("Player").transform().forward();
  EXPECT_NEAR(body.y, 0, 1e-4f);
  auto* fpc = object("Player").getComponent<eng::FirstPersonController>();
  // Pitch is positive downwards, hence the minus: a target with want.y 0.5 lies 30 degrees up and
  // needs a pitch of -30.
  EXPECT_NEAR(fpc->pitch(), -std::asin(want.y) * eng::mathf::kRad2Deg, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Targets, AimTest,
                         ::testing::Values(AimCase{R"("Shelf/Box")", {4, 3, 4}},         // bounds centre
                                           AimCase{"[-3, 0.2, -6]", {-3, 0.2f, -6}},    // behind and below
                                           AimCase{"[0.01, 1.51, 5]", {0.01f, 1.51f, 5}}));  // just ahead

// --- taps ----------------------------------------------------------------------

TEST_F(ScriptDriverTest, TapFiresTheButtonsSceneWiredClick) {
  ASSERT_EQ(play(R"([{"tap": "Canvas/Panel/Button/Label"}])"), DriveState::Finished) << driver.failure().message;
  EXPECT_EQ(status(), "Clicked") << "the label passes the tap to its button";
}

TEST_F(ScriptDriverTest, TapGoesThroughHitTesting) {
  // A raycast-target image laid over the button takes the tap instead.
  auto* cover = world.createObject("Cover", &object("Canvas/Panel"));
  auto* rt = cover->addComponent<eng::ui::RectTransform>();
  auto* under = object("Canvas/Panel/Button").getComponent<eng::ui::RectTransform>();
  // Both rectangles have the same parent, so the button's position and size can be copied straight
  // over to put the image on top of it.
  rt->anchoredPosition = under->anchoredPosition;
  rt->sizeDelta = under->sizeDelta;
  cover->addComponent<eng::ui::Image>();
  // The step finishes although the button got nothing: a tap is done once it is delivered, and the
  // status text tells who received it.
  ASSERT_EQ(play(R"([{"tap": "Canvas/Panel/Button"}])"), DriveState::Finished);
  EXPECT_EQ(status(), "<b>Ready</b>");
  // The same tap works once the cover is inactive, which shows that the cover and not the script
  // kept the click away.
  cover->setActive(false);
  ASSERT_EQ(play(R"([{"tap": "Canvas/Panel/Button"}])"), DriveState::Finished);
  EXPECT_EQ(status(), "Clicked");
}

TEST_F(ScriptDriverTest, TapOnAnInactiveButtonDoesNothing) {
  // The object exists, so this is no error; a path that does not exist fails the run instead.
  ASSERT_EQ(play(R"([{"tap": "Canvas/Panel/Hidden"}])"), DriveState::Finished) << driver.failure().message;
  EXPECT_EQ(status(), "<b>Ready</b>");
}

// --- time ----------------------------------------------------------------------

TEST_F(ScriptDriverTest, GameWaitsRunAtTheFixedStep) {
  const auto frames = world.time().frameCount;
  const double t0 = world.time().time;
  ASSERT_EQ(play(R"([{"wait": 1.5}, {"frames": 3}, {"waitReal": 0.5}])"), DriveState::Finished);
  // At 0.02 s a frame, 1.5 s is 75 frames and 0.5 real seconds is 25. With the 3 asked for
  // directly that makes 103 frames, or 2.06 s of game time, as checked next.
  EXPECT_EQ(world.time().frameCount - frames, 75 + 3 + 25);
  EXPECT_NEAR(world.time().time - t0, 2.06, 1e-4);
}

TEST_F(ScriptDriverTest, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
  const double game = world.time().time, real = world.time().realtimeSinceStartup;
  ASSERT_EQ(play(R"([{"timeScale": 0}, {"waitReal": 1}])"), DriveState::Finished);
  // Compared exactly, because at scale 0 not even a rounding error may be added.
  EXPECT_EQ(world.time().time, game);
  EXPECT_NEAR(world.time().realtimeSinceStartup - real, 1.0, 1e-6);

  // The world keeps scale 0 from the previous script. The timeout of a wait runs on the real
  // clock, so it can still end a wait on game time that stands still.
  EXPECT_EQ(play(R"([{"wait": 0.5, "timeout": 2}])"), DriveState::Failed);
  EXPECT_EQ(driver.failure().exitStatus, 1);
  EXPECT_NE(driver.failure().message.find("step 1 (wait): not over after 2.00 real seconds"), std::string::npos)
      << driver.failure().message;
  EXPECT_EQ(world.time().time, game);

  // Without a timeout the stall guard ends it.
  EXPECT_EQ(play(R"([{"wait": 0.5}])"), DriveState::Failed);
  EXPECT_NE(driver.failure().message.find("game time has not moved for 60 real seconds (time scale 0)"),
            std::string::npos)
      << driver.failure().message;

  EXPECT_EQ(play(R"([{"walk": [2, 0, 0]}])"), DriveState::Failed) << "a walk cannot move in stopped time";
  EXPECT_NE(driver.failure().message.find("(walk): game time has not moved"), std::string::npos)
      << driver.failure().message;

  // Restores the scale with a step of its own. None of the failed scripts moved game time, so 0.5
  // s is all that has passed since the start of the test.
  ASSERT_EQ(play(R"([{"timeScale": 1}, {"wait": 0.5}])"), DriveState::Finished);
  EXPECT_NEAR(world.time().time - game, 0.5, 1e-4);
}

// Game time that barely moves is no stall, but a wait on it would take years of frames: no
// step runs longer than the longest wait a script may ask (a day of real time; 5 s here).
TEST_F(ScriptDriverTest, AWaitAtATimeScaleNearZeroEndsAtTheLongestAStepMayTake) {
  eng::DriverSettings s;
  // Lowers the limit on a driver of its own, which shares the fixture's world but neither its
  // output nor its key store.
  s.maxStepSeconds = 5;
  s.output = [](const std::string&) {};
  eng::ScriptDriver slow(world, s);
  // Ten game seconds at scale 0.0001 would need 100,000 real seconds, or five million frames, so
  // the 5 s limit is what ends the step.
  ASSERT_TRUE(slow.load(R"([{"timeScale": 0.0001}, {"wait": 10}])", "slow.json"));
  const double real = world.time().realtimeSinceStartup;
  EXPECT_EQ(slow.run(), DriveState::Failed);
  EXPECT_EQ(slow.failure().exitStatus, 1);
  EXPECT_EQ(slow.failure().message,
            "slow.json: step 2 (wait): still running after 5 real seconds, the longest a step may take (time scale 0.0001)");
  EXPECT_NEAR(world.time().realtimeSinceStartup - real, 5.0, 0.05);
  // The scale has to be put back first, as the world still has 0.0001. Both other steps last
  // exactly the limit, 250 frames at 0.02 s being 5 s, so the limit must let an equal length pass.
  ASSERT_TRUE(slow.load(R"([{"timeScale": 1}, {"waitReal": 5}, {"frames": 250}])", "slow.json"));
  EXPECT_EQ(slow.run(), DriveState::Finished) << "a step of the longest length is done: " << slow.failure().message;
}

// --- keys ----------------------------------------------------------------------

// Counts the frames in which the world's input holds or presses "E".
class KeyWatcher : public eng::Component {
 public:
  int held = 0, pressed = 0, released = 0;
  void Update() override {
    auto& in = eng::InputState::of(world());
    // Adds a bool, so each counter grows by at most one per frame. The down and up counters catch
    // the frames in which the key changes.
    held += in.key("E");
    pressed += in.keyDown("E");
    released += in.keyUp("E");
  }
};

TEST_F(ScriptDriverTest, KeysPressForOneFrameOrUntilReleased) {
  eng::TypeRegistry::instance().add<KeyWatcher>("DriverKeyWatcher");
  // The player object owns the watcher, and its counts run on through both scripts below.
  auto* w = object("Player").addComponent<KeyWatcher>();
  // Two frames are needed to see it all: the key is held in one and reported as released in the
  // next.
  ASSERT_EQ(play(R"([{"key": "E"}, {"frames": 2}])"), DriveState::Finished);
  EXPECT_EQ(w->held, 1);
  EXPECT_EQ(w->pressed, 1);
  EXPECT_EQ(w->released, 1);
  // The frame after the release gives the watcher a chance to see it. Counts go on from before:
  // four more frames held, one more press and one more release.
  ASSERT_EQ(play(R"([{"key": "E", "down": true}, {"frames": 4}, {"key": "E", "down": false}, {"frames": 1}])"),
            DriveState::Finished);
  EXPECT_EQ(w->held, 1 + 4);
  EXPECT_EQ(w->pressed, 2);
  EXPECT_EQ(w->released, 2);
}

// --- answers -------------------------------------------------------------------

TEST_F(ScriptDriverTest, ObjectQueryPrintsFlagsPoseAndEveryRegisteredField) {
  ASSERT_EQ(play(R"([{"wait": 0.5}, {"query": "object", "path": "Wall", "label": "wall"},
                     {"query": "object", "path": "Player"}])"),
            DriveState::Finished);
  ASSERT_EQ(lines.size(), 2u);
  // Compares the raw line because the order of the members is lost once it is parsed. The time is
  // the fixture's five settling frames, 0.1 s, plus the 0.5 s wait.
  EXPECT_EQ(lines[0].rfind(R"({"q":"object","t":0.6,"label":"wall","path":"Wall",)", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(R"("position":[0.0,1.5,3.0])"), std::string::npos) << "float fields print as written";
  json wall = answer(0);
  EXPECT_EQ(wall["active"], true);
  EXPECT_EQ(wall["components"]["BoxCollider"]["fields"]["size"], json::parse("[4.0, 3.0, 0.2]"));
  json player = answer(1);
  EXPECT_EQ(player["components"]["FirstPersonController"]["fields"]["walkSpeed"], 2.5);
  // A field that refers to an object is answered as that object's path.
  EXPECT_EQ(player["components"]["FirstPersonController"]["fields"]["cameraPivot"], "Player/Camera");
  EXPECT_EQ(player["components"]["CharacterController"]["enabled"], true);
}

TEST_F(ScriptDriverTest, WidgetQueryPrintsTextColourActiveAndInteractable) {
  ASSERT_EQ(play(R"([{"query": "widget", "path": "Canvas/Panel/Button"},
                     {"query": "widget", "path": "Canvas/Panel/Status"},
                     {"query": "widget", "path": "Canvas/Panel/Hidden"}])"),
            DriveState::Finished)
      << driver.failure().message;
  json button = answer(0), text = answer(1), hidden = answer(2);
  EXPECT_EQ(button["text"], "Press") << "a button shows its label's text";
  EXPECT_EQ(button["color"], json::parse("[1.0, 0.5, 0.0, 1.0]"));
  EXPECT_EQ(button["interactable"], true);
  EXPECT_EQ(text["text"], "<b>Ready</b>");
  EXPECT_EQ(text["displayText"], "Ready");
  // The member is absent, not false, on a widget that cannot be interacted with.
  EXPECT_FALSE(text.contains("interactable"));
  // An inactive widget is still found by its path and described, so a script can check that
  // something is hidden.
  EXPECT_EQ(hidden["active"], false);
  EXPECT_EQ(hidden["acceptsInput"], false);
}

TEST_F(ScriptDriverTest, KeyQueryReadsTheStoreByType) {
  store->setInt("TaskNumber_", 3);
  store->setFloat("Volume", 0.7f);
  store->setString("Name", "Tam");
  // The byte C3 opens a two-byte UTF-8 sequence whose second byte is not there.
  store->setString("Cut", "T\xc3");  // a name cut in the middle of a character
  ASSERT_EQ(play(R"([{"query": "key", "name": "TaskNumber_"}, {"query": "key", "name": "Volume", "type": "float"},
                     {"query": "key", "name": "Name", "type": "string"}, {"query": "key", "name": "Nope"},
                     {"query": "key", "name": "Cut", "type": "string"}])"),
            DriveState::Finished);
  EXPECT_EQ(answer(0)["value"], 3);
  // The stored 0.7f widened to a double would be about 0.69999999, so equality with 0.7 shows that
  // the answer prints the float in its short form.
  EXPECT_EQ(answer(1)["value"], 0.7);
  EXPECT_EQ(answer(2)["value"], "Tam");
  // A key that was never stored is an answer and not a failure; with no type given it is read as
  // an integer, so the value is 0.
  EXPECT_EQ(answer(3)["exists"], false);
  EXPECT_EQ(answer(3)["value"], 0);
  EXPECT_EQ(answer(4)["value"], "T\xEF\xBF\xBD") << "a stored value that is not UTF-8 is answered mended";
}

TEST_F(ScriptDriverTest, LogQueryReturnsTheLinesSinceTheLastOne) {
  eng::Log::warning("door locked");
  ASSERT_EQ(play(R"([{"query": "log"}, {"query": "log"}])"), DriveState::Finished);
  json first = answer(0)["lines"];
  // Must stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(first.empty());
  // Looks at the last line because the first log query may also return lines logged earlier, while
  // the room was loading.
  EXPECT_EQ(first.back(), json::parse(R"({"level": "warning", "message": "door locked"})"));
  EXPECT_TRUE(answer(1)["lines"].empty());
}

TEST_F(ScriptDriverTest, NamedQueriesGetTheirArgumentsAndMayFail) {
  // The name of a built-in query cannot be taken over; addQuery reports that by returning false.
  EXPECT_FALSE(eng::ScriptDriver::addQuery("object", [](const json&) { return eng::Result<json>(json()); }));
  eng::ScriptDriver::addQuery("task", [](const json&) { return eng::Result<json>(json(7)); });
  // The list after the function names the members this query takes, and it is what the load checks
  // a step against.
  eng::ScriptDriver::addQuery("zone", [](const json& args) -> eng::Result<json> {
    if (args.value("name", "") == "Attic") return eng::Result<json>::fail("zone 'Attic' is not in this house");
    return json{{"name", args["name"]}, {"inside", true}};
  }, {"name"});
  ASSERT_EQ(play(R"([{"query": "task"}, {"query": "zone", "name": "Kitchen"}, {"query": "zone", "name": "Attic"}])"),
            DriveState::Failed);
  EXPECT_EQ(lines.size(), 2u);
  // A plain value is put under "value", while the members of an object, such as "inside" in the
  // next answer, stand in the line itself.
  EXPECT_EQ(lines[0], R"({"q":"task","t":0.1,"value":7})");
  EXPECT_EQ(answer(1)["inside"], true);
  EXPECT_EQ(driver.failure().message, "test.json: step 3 (query zone): zone 'Attic' is not in this house");
  // A member the query does not take is a typo that would do nothing: refused at load.
  auto typo = driver.load(R"([{"query": "zone", "name": "Kitchen"}, {"query": "task", "sett": 3, "label": "x"}])", "test.json");
  ASSERT_FALSE(typo);
  // The message names "sett" but not "label", which a query may carry without listing it.
  EXPECT_EQ(typo.error(), "test.json: step 2 (query task): unknown key \"sett\" for query task");
  // Queries are registered on the class and not on a driver, so they would outlive this test and
  // change the list of known names that other tests compare.
  eng::ScriptDriver::removeQuery("task");
  eng::ScriptDriver::removeQuery("zone");
  // An unknown query name passes the load and fails when its step is reached, since play would
  // report a load error as a test failure of its own.
  EXPECT_EQ(play(R"([{"query": "task"}])"), DriveState::Failed);
  EXPECT_EQ(driver.failure().message,
            "test.json: step 1 (query task): unknown query \"task\" (known: object, widget, key, log)");
}

// --- names that do not exist -----------------------------------------------------

struct MissingCase {
  const char* step;
  const char* message;  // after "test.json: step 2 "
  friend std::ostream& operator<<(std::ostream& o, const MissingCase& c) { return o << c.step; }
};
class MissingNameTest : public ScriptDriverTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingNameTest, FailsTheRunNamingTheStep) {
  // The first step is valid and runs, so the failure has to carry step 2: names are looked up when
  // a step is reached, not when the script loads.
  EXPECT_EQ(play(std::string(R"([{"frames": 1}, )") + GetParam().step + "]"), DriveState::Failed);
  EXPECT_EQ(driver.failure().step, 2);
  EXPECT_EQ(driver.failure().exitStatus, 2);
  EXPECT_EQ(driver.failure().message, std::string("test.json: step 2 ") + GetParam().message);
  // A query that fails must not leave a partial answer line behind.
  EXPECT_TRUE(lines.empty());
}

// The Wall cases name an object that exists but lacks the component the step needs, which calls
// for a different message than a path that leads nowhere.
INSTANTIATE_TEST_SUITE_P(
    Steps, MissingNameTest,
    ::testing::Values(
        MissingCase{R"({"query": "object", "path": "Nope/Door"})", "(query object): no object 'Nope/Door'"},
        MissingCase{R"({"query": "widget", "path": "Wall"})",
                    "(query widget): 'Wall' has no widget (no Graphic or Selectable)"},
        MissingCase{R"({"query": "widget", "path": "Canvas/Gone"})", "(query widget): no object 'Canvas/Gone'"},
        MissingCase{R"({"tap": "Canvas/Panel/Buton"})", "(tap): no object 'Canvas/Panel/Buton'"},
        MissingCase{R"({"tap": "Wall"})", "(tap): 'Wall' is not on a canvas (no RectTransform)"},
        MissingCase{R"({"aim": "Shelf/Crate"})", "(aim): no object 'Shelf/Crate'"},
        MissingCase{R"({"player": "Hero"})", "(player): no object 'Hero'"},
        MissingCase{R"({"query": "ads"})", "(query ads): unknown query \"ads\" (known: object, widget, key, log)"}));

TEST_F(ScriptDriverTest, WithoutAControllerTheWalkNamesWhatIsMissing) {
  // Choosing Wall as the player succeeds, as the object exists; the missing controller matters
  // once a step wants to walk.
  EXPECT_EQ(play(R"([{"player": "Wall"}, {"walk": [0, 0, 0]}])"), DriveState::Failed);
  EXPECT_EQ(driver.failure().message,
            "test.json: step 2 (walk): walking needs a FirstPersonController on the player 'Wall'");
  // With the controller's object inactive there is no default player to find. The message also
  // shows that the earlier choice of Wall does not carry over into a new script.
  object("Player").setActive(false);
  EXPECT_EQ(play(R"([{"move": [0, 1, 0]}])"), DriveState::Failed);
  EXPECT_NE(driver.failure().message.find("(move): no player: no active object has a FirstPersonController"),
            std::string::npos)
      << driver.failure().message;
}

}  // namespace
