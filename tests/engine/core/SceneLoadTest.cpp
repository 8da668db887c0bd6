/*
 * Loads scenes from JSON text and from files, and checks what the world holds afterwards. The
 * first tests build one good scene and follow its references, wired listeners and hook order; the
 * parameterised ones feed in broken text and expect a single error line and an untouched world.
 * The rest write scene files to a temporary folder and cover the ways to load them: at once, at
 * the end of the frame, added to what is there, or asynchronously. Hook calls are read from the
 * shared journal, which the Recorder components write to.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/CaseName.h"
#include "support/Recorder.h"

namespace {

using test::journal;
using test::Recorder;

// Hub comes first but refers to Room/Door, which is described after it, so references can be
// resolved only once the objects exist. The two listeners show both target forms, a component
// ("Room/Door:Recorder") and a bare object ("Room/Door").
const char* kScene = R"({
  "objects": [
    {"name": "Hub", "components": [
      {"type": "Recorder", "fields": {"label": "hub", "speed": 2.5, "numbers": [1, 2, 3],
        "target": "Room/Door", "peer": "Room/Door:Recorder",
        "onPoke": [{"target": "Room/Door:Recorder", "method": "Add", "arg": 5},
                   {"target": "Room/Door", "method": "Bump"}]}}]},
    {"name": "Room", "position": [1, 0, 0], "rotation": [0, 90, 0], "children": [
      {"name": "Door", "position": [0, 0, 2], "layer": 3,
       "components": [{"type": "Recorder", "fields": {"label": "door"}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Quiet", "fields": {"value": 7}}]}
    ]}
  ]
})";

// Supplies a world, from WorldFixture, whose scene folder is a temporary directory. write() adds
// the ".json" ending, so tests use the same bare name for writing a scene and for loading it.
class Scenes : public ::testing::Test, public test::WorldFixture {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(testing::TempDir()) / ("scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    world.scenes().setSceneDirectory(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
  std::filesystem::path dir;
};

TEST_F(Scenes, LoadsObjectsFieldsReferencesAndWiredListeners) {
  auto id = world.scenes().loadFromText(kScene, "house.json");
  ASSERT_TRUE(id) << id.error();
  auto* hub = world.find("Hub")->getComponent<Recorder>();
  auto* door = world.find("Room/Door")->getComponent<Recorder>();
  ASSERT_TRUE(hub && door);
  EXPECT_EQ(hub->label, "hub");
  EXPECT_FLOAT_EQ(hub->speed, 2.5f);
  EXPECT_EQ(hub->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(hub->target.get(), &door->gameObject());
  EXPECT_EQ(hub->peer.get(), door);
  EXPECT_EQ(door->gameObject().layer(), 3);
  // Room's turn of 90 degrees about Y carries Door's local (0, 0, 2) to (2, 0, 0), and Room's own
  // position adds 1 on X.
  EXPECT_TRUE(eng::approxEqual(door->transform().position(), {3, 0, 0})) << "child pose composes with the parent's";
  EXPECT_EQ(world.find("Room/Hidden"), nullptr) << "inactive objects are not found by find()";
  ASSERT_NE(world.findAny("Room/Hidden"), nullptr);

  hub->onPoke.invoke();
  // The counter goes from 0 to 5 with Add, then to 6 with Bump. The second invoke below adds the
  // same 6 again and gives 12.
  EXPECT_EQ(door->counter, 6) << "Add(5) then Bump()";
  hub->onPoke.removeAllListeners();
  hub->onPoke.invoke();
  EXPECT_EQ(door->counter, 12) << "removeAllListeners keeps the scene-wired ones";
}

TEST_F(Scenes, AwakeRunsAfterEveryObjectAndFieldExists) {
  ASSERT_TRUE(world.scenes().loadFromText(kScene, "house.json"));
  // No frame is run here, so just the hooks of the load itself are in the journal. Each object
  // gets Awake and OnEnable together before the next object has its turn, in the order of the
  // scene text.
  EXPECT_EQ(journal(), (std::vector<std::string>{"hub.Awake", "hub.OnEnable", "door.Awake", "door.OnEnable"}));
}

// One broken scene. The text is a std::string, not a C string, because one case carries a NUL
// inside it.
struct BadCase {
  const char* what;
  std::string json;
  const char* expected;  // fragment of the one error line
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter; without it a
// failure would print the struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadScenes : public Scenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, FailWithOneClearLineAndLoadNothing) {
  auto& c = GetParam();
  auto r = world.scenes().loadFromText(c.json, "bad.json");
  ASSERT_FALSE(r) << c.what;
  // The fragment may stand anywhere in the message, while the next checks hold the message to one
  // line that opens with the file name.
  EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.what << ": " << r.error();
  EXPECT_EQ(r.error().find('\n'), std::string::npos);
  EXPECT_EQ(r.error().rfind("bad.json", 0), 0u) << "names the file first: " << r.error();
  EXPECT_EQ(world.objectCount(), 0u) << "a bad scene leaves nothing behind";
  EXPECT_TRUE(journal().empty()) << "and runs no hooks";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenes,
    ::testing::Values(
        BadCase{"malformed", R"({"objects": [)", "malformed JSON"},
        BadCase{"no objects", R"({"things": []})", "expected {\"objects\""},
        BadCase{"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "object 'A': unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"sped":1}}]}]})",
                "object 'A': Recorder.sped: unknown field"},
        BadCase{"wrong type", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Recorder","fields":{"speed":"fast"}}]}]}]})",
                "object 'A/B': Recorder.speed: expected a number, got a string"},
        BadCase{"dangling ref", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"target":"Nowhere"}}]}]})",
                "Recorder.target: reference to nothing: no object 'Nowhere'"},
        BadCase{"wrong component", R"({"objects":[{"name":"A","components":[{"type":"Quiet"},{"type":"Recorder","fields":{"peer":"A:Quiet"}}]}]})",
                "Recorder.peer: the component"},
        BadCase{"bad list item", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"numbers":[1,"x"]}}]}]})",
                "Recorder.numbers[1]: expected an integer"},
        BadCase{"unknown method", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"onPoke":[{"target":"A:Recorder","method":"Fly"}]}}]}]})",
                "'Fly' is not a scene-callable method"},
        BadCase{"typo key", R"({"objects":[{"name":"A","positon":[0,0,0]}]})", "unknown key \"positon\""},
        BadCase{"bad vector", R"({"objects":[{"name":"A","position":[0,0]}]})", "object 'A': position: expected a list of 3"},
        BadCase{"no name", R"({"objects":[{"components":[]}]})", "non-empty \"name\""},
        BadCase{"unknown top-level key", R"({"objects": [], "objets": []})",
                "bad.json: unknown top-level key \"objets\" (a scene holds only \"objects\")"},
        BadCase{"a key given twice", "{\"objects\": [{\"name\": \"A\",\n  \"name\": \"B\"}]}",
                "bad.json: line 2, column 3: the key \"name\" is given twice in one object"},
        BadCase{"a field given twice", R"({"objects":[{"name":"A","components":[{"type":"Recorder","fields":{"speed":1,"speed":2}}]}]})",
                "the key \"speed\" is given twice in one object"},
        BadCase{"a NUL after the text", std::string("{\"objects\": []}\0garbage", 23),
                "bad.json: line 1, column 16: a NUL byte, which JSON text never holds"},
        BadCase{"text after the JSON", R"({"objects": []} {"objects": []})", "bad.json: line 1, column 17: malformed JSON"},
        BadCase{"a reference to two siblings",
                R"({"objects":[{"name":"A","children":[{"name":"B"},{"name":"B","components":[{"type":"Quiet"}]}]},
                              {"name":"C","components":[{"type":"Recorder","fields":{"peer":"A/B:Quiet"}}]}]})",
                "object 'C': Recorder.peer: ambiguous reference: more than one object has the path 'A/B'"}),
    test::NameFromWhat());

TEST_F(Scenes, MissingFileIsAnError) {
  auto r = world.scenes().loadNow("Nowhere");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("Nowhere.json: cannot open"), std::string::npos) << r.error();
}

TEST_F(Scenes, SingleLoadReplacesAdditiveAddsAndKeptObjectsSurvive) {
  write("One", R"({"objects":[{"name":"A","components":[{"type":"Recorder"}]},
                              {"name":"Keep","dontDestroyOnLoad":true,"components":[{"type":"Recorder"}]}]})");
  write("Two", R"({"objects":[{"name":"B"}]})");
  write("Pad", R"({"objects":[{"name":"C"}]})");
  std::ofstream(dir / "build.json") << R"(["One", "Two"])";
  // SetUp named this folder when build.json was not yet in it. It is named again before the first
  // load, as the build indices checked below come from that list.
  world.scenes().setSceneDirectory(dir.string());
  ASSERT_TRUE(world.scenes().loadNow("One"));
  // A Ref tests false once its object is destroyed, so these two tell, after the next load, which
  // object went and which stayed.
  eng::Ref<eng::GameObject> a(world.find("A")), keep(world.find("Keep"));
  EXPECT_EQ(world.scenes().activeScene()->buildIndex, 0);

  world.scenes().loadScene("Two");
  EXPECT_TRUE(a) << "the load waits for the end of the frame";
  // One frame is enough: loadScene() only asks for the load, and the swap happens as this frame
  // ends.
  world.runFrames(1, 0.02);
  EXPECT_FALSE(a);
  EXPECT_TRUE(keep);
  EXPECT_EQ(world.scenes().activeScene()->name, "Two");
  EXPECT_EQ(world.scenes().activeScene()->buildIndex, 1);

  world.scenes().loadScene("Pad", eng::LoadSceneMode::Additive);
  world.runFrames(1, 0.02);
  EXPECT_NE(world.find("B"), nullptr);
  EXPECT_NE(world.find("C"), nullptr);
  EXPECT_EQ(world.scenes().activeScene()->name, "Two") << "additive loads keep the active scene";
  // Pad is not listed in build.json, so it has no place in the build order and reads -1; One and
  // Two read 0 and 1.
  EXPECT_EQ(world.scenes().findLoaded("Pad")->buildIndex, -1);
}

TEST_F(Scenes, AsyncLoadWaitsAtNinetyPercentUntilAllowed) {
  write("Menu", R"({"objects":[{"name":"Menu","components":[{"type":"Recorder"}]}]})");
  auto op = world.scenes().loadSceneAsync("Menu");
  // Has to be cleared before a frame runs, or the scene could be activated before the test looks
  // at it.
  op->allowSceneActivation = false;
  world.runFrames(10, 0.02);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(world.find("Menu"), nullptr);
  EXPECT_TRUE(journal().empty()) << "prepared objects run no hooks before activation";
  // The scene is already prepared, so a single frame takes the operation from 0.9 to done and runs
  // the hooks.
  op->allowSceneActivation = true;
  world.runFrames(1, 0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world.find("Menu"), nullptr);
  EXPECT_EQ(journal().front(), "Menu.Awake");
}

TEST_F(Scenes, AsyncLoadOfABadSceneReportsTheError) {
  write("Broken", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
  // Starts before the load is requested, so that the error line is caught whichever step logs it.
  eng::LogCapture log;
  auto op = world.scenes().loadSceneAsync("Broken");
  world.runFrames(3, 0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(op->error().find("unknown component type"), std::string::npos);
  // The same text is held by the operation and logged as an error, exactly once, even though
  // further frames run after the failure.
  EXPECT_EQ(log.count(eng::LogLevel::Error, op->error()), 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
