/*
 * Loads scenes whose objects come from prefab files, and checks how an instance is put together. A
 * prefab's description is the base; what the instance gives is laid over it, with components
 * matched by type and children by name, and this works through prefabs inside prefabs. References
 * starting with "./" are resolved within each instance, so two copies of one door do not share a
 * handle. The good cases write their files first and then inspect the finished tree. The
 * parameterised cases set up broken files, links or paths and expect one error line that traces
 * the way from the scene down to the fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/CaseName.h"
#include "support/Recorder.h"

namespace {

using test::Quiet;
using test::Recorder;

// A scene folder of its own per test, with the prefab files each case writes.
class Prefabs : public ::testing::Test, public test::WorldFixture {
 protected:
  // The folder name holds the process id and the running test's name, so tests do not see each
  // other's prefab files. Anything left under that name is cleared, and "prefabs" is made at once
  // because an ofstream does not create missing folders.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(testing::TempDir()) /
          ("prefabs-" + std::to_string(::getpid()) + "-" + test::caseName(info->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "prefabs");
    world.scenes().setSceneDirectory(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
  template <class T>
  T* at(const char* path) {
    // findAny() also reaches inactive objects, which the Back door needs. The result is null both
    // when the path leads nowhere and when the object lacks a T.
    auto* g = world.findAny(path);
    return g ? g->getComponent<T>() : nullptr;
  }
  std::filesystem::path dir;
};

// A door whose handle is a prefab of its own; its references into itself start with "./".
const char* kHandle = R"({"name": "Handle", "components": [{"type": "Recorder", "fields": {"label": "handle"}}],
  "children": [{"name": "Knob", "components": [{"type": "Quiet", "fields": {"value": 1}}]}]})";
// The handle is placed by the door at (0, 1, 0), a position its own file does not give. "." is the
// door's root object, and both the peer and the listener point into the nested handle.
const char* kDoor = R"({"name": "Door", "layer": 2,
  "components": [{"type": "Recorder", "fields": {"label": "door", "speed": 3, "target": ".",
    "peer": "./Handle:Recorder", "onPoke": [{"target": "./Handle:Recorder", "method": "Bump"}]}}],
  "children": [{"name": "Handle", "prefab": "prefabs/Handle.json", "position": [0, 1, 0]},
               {"name": "Panel", "components": [{"type": "Quiet", "fields": {"value": 5}}]}]})";
// A variant: the door, bigger, under its own name.
const char* kBigDoor = R"({"prefab": "prefabs/Door.json", "name": "BigDoor", "scale": [2, 2, 2]})";

// Front overrides one field, adds a component and a child, and reaches two levels down to Knob.
// Back changes only its name and active state, which makes it the control: whatever Front changes
// must not show up there. The third child gives no name at all, and Plain stands outside the
// prefabs to show what "./" means there.
TEST_F(Prefabs, InstancesMergeOverridesAndResolveTheirOwnReferences) {
  write("prefabs/Handle.json", kHandle);
  write("prefabs/Door.json", kDoor);
  write("prefabs/BigDoor.json", kBigDoor);
  auto id = world.scenes().loadFromText(R"({"objects": [
    {"name": "House", "children": [
      {"name": "Front", "prefab": "prefabs/Door.json", "position": [1, 0, 0],
       "components": [{"type": "Recorder", "fields": {"speed": 9}}, {"type": "Quiet", "fields": {"value": 4}}],
       "children": [{"name": "Handle", "children": [{"name": "Knob", "components": [{"type": "Quiet", "fields": {"value": 7}}]}]},
                    {"name": "Sign"}]},
      {"name": "Back", "prefab": "prefabs/Door.json", "active": false},
      {"prefab": "prefabs/BigDoor.json"}]},
    {"name": "Plain", "components": [{"type": "Recorder", "fields": {"target": "./House/Front"}}]}]})",
                                        "house.json");
  ASSERT_TRUE(id) << id.error();

  auto* front = at<Recorder>("House/Front");
  ASSERT_TRUE(front);
  EXPECT_EQ(front->label, "door") << "fields the instance leaves alone keep the prefab's value";
  EXPECT_FLOAT_EQ(front->speed, 9) << "a given field replaces the prefab's";
  EXPECT_EQ(front->gameObject().layer(), 2);
  EXPECT_TRUE(eng::approxEqual(front->transform().localPosition(), {1, 0, 0}));
  // The Recorder given by the instance matches the door's by type and is merged into it; a Quiet
  // has no match on the door's root, so it is added. Had the Recorder been added as well, there
  // would be three.
  EXPECT_EQ(front->gameObject().components().size(), 2u) << "the merged Recorder and the appended Quiet";
  ASSERT_TRUE(at<Quiet>("House/Front"));
  EXPECT_EQ(at<Quiet>("House/Front")->value, 4);
  EXPECT_NE(world.findAny("House/Front/Sign"), nullptr) << "a child of a new name is appended";
  EXPECT_EQ(at<Quiet>("House/Front/Panel")->value, 5);

  // The nested handle prefab, placed by the door, its grandchild overridden by the scene.
  auto* handle = at<Recorder>("House/Front/Handle");
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->label, "handle");
  // Front mentions Handle only to reach Knob and gives it no position, so the one set in the
  // door's file has to survive the merge.
  EXPECT_TRUE(eng::approxEqual(handle->transform().localPosition(), {0, 1, 0}));
  EXPECT_EQ(at<Quiet>("House/Front/Handle/Knob")->value, 7);
  // The value 7 given under Front is laid over that instance alone; the handle's own text still
  // says 1 for the next one.
  EXPECT_EQ(at<Quiet>("House/Back/Handle/Knob")->value, 1) << "the other instance keeps the prefab's";

  // "./" is each instance's own root; "." the root itself; listeners too.
  auto* back = at<Recorder>("House/Back");
  auto* backHandle = at<Recorder>("House/Back/Handle");
  ASSERT_TRUE(back && backHandle);
  EXPECT_FALSE(back->gameObject().activeSelf());
  // Both doors carry the same text, "./Handle:Recorder", yet each has to end up with the handle in
  // its own subtree.
  EXPECT_EQ(front->peer.get(), handle);
  EXPECT_EQ(back->peer.get(), backHandle);
  EXPECT_EQ(front->target.get(), &front->gameObject());
  EXPECT_EQ(back->target.get(), &back->gameObject());
  // The wired listener is an instance reference as well: Front's poke bumps its own handle from 0
  // to 1 and leaves Back's at 0.
  front->onPoke.invoke();
  EXPECT_EQ(handle->counter, 1);
  EXPECT_EQ(backHandle->counter, 0);

  // The variant keeps its own name when the instance gives none, and the door's references.
  auto* big = at<Recorder>("House/BigDoor");
  // This path exists only if the name came from BigDoor.json, as the scene gives none and the file
  // beneath it says "Door".
  ASSERT_TRUE(big);
  EXPECT_TRUE(eng::approxEqual(big->transform().localScale(), {2, 2, 2}));
  // The reference is written in Door.json, two files below the scene, and must resolve from the
  // root of the finished BigDoor instance.
  EXPECT_EQ(big->peer.get(), at<Recorder>("House/BigDoor/Handle"));

  EXPECT_EQ(at<Recorder>("Plain")->target.get(), &front->gameObject()) << "outside an instance \"./\" is the scene root";
}

// Covers the same path through a file on disk instead of text in memory. The prefab path is taken
// from the scene folder, the one that holds Level.json.
TEST_F(Prefabs, SceneFilesLoadThemFromTheSceneFolder) {
  write("prefabs/Handle.json", kHandle);
  write("Level.json", R"({"objects": [{"name": "H", "prefab": "prefabs/Handle.json"}]})");
  ASSERT_TRUE(world.scenes().loadNow("Level"));
  ASSERT_TRUE(at<Quiet>("H/Knob"));
}

// A deep chain of children, for the depth bound.
std::string nested(int levels, const std::string& innermost) {
  std::string s = innermost;
  // Each pass wraps the text in one more object, working from the inside out, so the result has
  // "levels" objects named L around the innermost one; 0 gives back the innermost text unchanged.
  for (int i = 0; i < levels; ++i) s = R"({"name": "L", "children": [)" + s + "]}";
  return s;
}

// One broken prefab set-up. The unnamed namespace keeps this type apart from types of the same
// name in other test sources.
struct BadCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // prefab files: path in the folder, text
  std::string scene;                                       // the objects under "House"
  const char* expected;                                    // fragment of the one error line
};

// Lets GoogleTest show the case by its short label in place of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// A file's text that makes it a folder, or a link to the path after the arrow.
const std::string kFolder = "<folder>", kLinkTo = "-> ";

class BadPrefabs : public Prefabs, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPrefabs, FailWithOneLineNamingTheInstanceAndTheFile) {
  auto& c = GetParam();
  // The text decides what is made at the path: kFolder makes a directory, text starting with
  // kLinkTo makes a symbolic link to whatever follows the arrow, and other text is written as a
  // file. The arrow text is cut off by its length, so "-> /etc/hostname" links to "/etc/hostname".
  for (auto& [file, text] : c.files) {
    if (text == kFolder) std::filesystem::create_directories(dir / file);
    else if (text.rfind(kLinkTo, 0) == 0) std::filesystem::create_symlink(text.substr(kLinkTo.size()), dir / file);
    else write(file, text);
  }
  // The case's object is placed under House, so a full path in an expected error starts with
  // "House/".
  auto r = world.scenes().loadFromText(R"({"objects": [{"name": "House", "children": [)" + c.scene + "]}]}", "bad.json");
  ASSERT_FALSE(r) << c.what;
  EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.what << ": " << r.error();
  EXPECT_EQ(r.error().find('\n'), std::string::npos);
  // The scene's name comes first even when the fault is in a prefab file, because the load was
  // started from the scene.
  EXPECT_EQ(r.error().rfind("bad.json: ", 0), 0u) << r.error();
  EXPECT_EQ(world.objectCount(), 0u) << "a bad scene leaves nothing behind";
}

// The field is "spee", one letter short of the Recorder's "speed". Two cases share this file, one
// using it directly and one through another prefab, so their errors differ only in the chain that
// leads to it.
const std::pair<std::string, std::string> kTypo{
    "prefabs/Typo.json", R"({"name": "Door", "children": [{"name": "Handle",
      "components": [{"type": "Recorder", "fields": {"spee": 1}}]}]})"};

// Expected errors read from the outside in: the instance's path with its prefab file, then any
// nested instance, then the object and field within that file. In the cycle through children,
// "prefabs/./A.json" has to be recognised as "prefabs/A.json", or the loop would not close by
// name. In the NUL case the raw string leaves the escape for the JSON parser, and the error spells
// it out again. The last case stacks House, 60 wrappers, then 200 wrappers and End from the
// prefab, its outermost wrapper merging with X: 1 + 60 + 200 + 1 = 262 levels, though neither text
// alone passes 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPrefabs,
    ::testing::Values(
        BadCase{"missing file", {}, R"({"name": "Door", "prefab": "prefabs/Nope.json"})",
                "bad.json: House/Door (prefab prefabs/Nope.json): cannot open the prefab file "},
        BadCase{"malformed file", {{"prefabs/Broken.json", R"({"name": )"}},
                R"({"name": "Door", "prefab": "prefabs/Broken.json"})",
                "House/Door (prefab prefabs/Broken.json): prefabs/Broken.json: line 1, column"},
        BadCase{"not one object", {{"prefabs/List.json", "[]"}}, R"({"name": "Door", "prefab": "prefabs/List.json"})",
                "House/Door (prefab prefabs/List.json): prefabs/List.json: a prefab file holds one object description"},
        BadCase{"error in the content", {kTypo}, R"({"name": "Door", "prefab": "prefabs/Typo.json"})",
                "bad.json: House/Door (prefab prefabs/Typo.json): Handle: Recorder.spee: unknown field"},
        BadCase{"error in a nested prefab",
                {kTypo, {"prefabs/Room.json", R"({"name": "Room", "children": [{"name": "In", "prefab": "prefabs/Typo.json"}]})"}},
                R"({"name": "Kitchen", "prefab": "prefabs/Room.json"})",
                "House/Kitchen (prefab prefabs/Room.json): In (prefab prefabs/Typo.json): Handle: Recorder.spee"},
        BadCase{"error in an override", {{"prefabs/Handle.json", kHandle}},
                R"({"name": "H", "prefab": "prefabs/Handle.json",
                    "children": [{"name": "Knob", "components": [{"type": "Quiet", "fields": {"value": "x"}}]}]})",
                "House/H (prefab prefabs/Handle.json): Knob: Quiet.value: expected an integer"},
        BadCase{"malformed override", {{"prefabs/Handle.json", kHandle}},
                R"({"name": "H", "prefab": "prefabs/Handle.json", "children": [{"name": "Knob", "components": {}}]})",
                "House/H (prefab prefabs/Handle.json): Knob: \"components\" must be a list"},
        BadCase{"dangling relative reference",
                {{"prefabs/Ref.json", R"({"name": "R", "components": [{"type": "Recorder", "fields": {"target": "./Nope"}}]})"}},
                R"({"name": "A", "prefab": "prefabs/Ref.json"})",
                "House/A (prefab prefabs/Ref.json): Recorder.target: reference to nothing: no object './Nope' in this prefab instance"},
        BadCase{"cycle through children",
                {{"prefabs/A.json", R"({"name": "A", "children": [{"name": "B", "prefab": "prefabs/B.json"}]})"},
                 {"prefabs/B.json", R"({"name": "B", "children": [{"name": "A", "prefab": "prefabs/./A.json"}]})"}},
                R"({"name": "X", "prefab": "prefabs/A.json"})",
                "prefab cycle: prefabs/A.json > prefabs/B.json > prefabs/A.json"},
        BadCase{"cycle through roots", {{"prefabs/Self.json", R"({"name": "S", "prefab": "prefabs/Self.json"})"}},
                R"({"name": "X", "prefab": "prefabs/Self.json"})",
                "House/X (prefab prefabs/Self.json > prefabs/Self.json): prefab cycle: prefabs/Self.json > prefabs/Self.json"},
        BadCase{"parent folder", {}, R"({"name": "X", "prefab": "prefabs/../../outside.json"})",
                "House/X (prefab prefabs/../../outside.json): \"prefab\" must be a path relative to the scene folder"},
        BadCase{"absolute path", {}, R"({"name": "X", "prefab": "/etc/hostname"})",
                "\"prefab\" must be a path relative to the scene folder"},
        BadCase{"not a string", {}, R"({"name": "X", "prefab": 3})", "\"prefab\" must be a file path string"},
        BadCase{"a relative reference to two siblings",
                {{"prefabs/Two.json", R"({"name": "T", "components": [{"type": "Recorder", "fields": {"peer": "./H:Quiet"}}],
                                         "children": [{"name": "H"}, {"name": "H", "components": [{"type": "Quiet"}]}]})"}},
                R"({"name": "X", "prefab": "prefabs/Two.json"})",
                "House/X (prefab prefabs/Two.json): Recorder.peer: ambiguous reference: more than one object has the path './H'"},
        BadCase{"a folder", {{"prefabs/Dir.json", kFolder}}, R"({"name": "X", "prefab": "prefabs/Dir.json"})",
                "/prefabs/Dir.json: cannot be read: is a directory"},
        BadCase{"a link out of the folder", {{"prefabs/Out.json", kLinkTo + "/etc/hostname"}},
                R"({"name": "X", "prefab": "prefabs/Out.json"})",
                "House/X (prefab prefabs/Out.json): \"prefab\" leads out of the folder"},
        BadCase{"a NUL in the path", {}, R"({"name": "X", "prefab": "prefabs/a\u0000/../../b.json"})",
                "House/X (prefab prefabs/a\\u0000/../../b.json): \"prefab\" must be a path relative to the scene folder "
                "and inside it (no leading \"/\", no \"..\"), got \"prefabs/a\\u0000/../../b.json\""},
        BadCase{"children too deep through a prefab", {{"prefabs/Deep.json", nested(200, R"({"name": "End"})")}},
                nested(60, R"({"name": "X", "prefab": "prefabs/Deep.json"})"), "children nested deeper than 256 levels"}),
    test::NameFromWhat());

}  // namespace
