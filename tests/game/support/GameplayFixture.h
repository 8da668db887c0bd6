// A fresh world booted as the game boots it, with a memory key/value store, stepped at the
// fixed step. A rule's test builds the few objects it needs from a short scene string
// (loadText); tests of a rule across several objects load the small test level (load());
// only tests about the level itself load the house, "GamePlay". Tests reach objects by their
// scene paths.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"
#include "game/tasks/TaskManager.h"
#include "game/tools/ToolBoot.h"

namespace test {

// The three-task test level: a hall, a kitchen and an exit, with the full HUD and player.
inline constexpr const char* kTestLevel = TIPTOE_SOURCE_DIR "/tests/scenes/TestLevel.json";

// The hub and what it points at, and nothing else: the player (a character with its camera),
// the HUD with its general canvas. Rules that need the hub start from this.
inline constexpr const char* kSmallHub = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fields": {"player": "Player", "playerCamera": "Player/Camera", "UI": "HUD"}}]},
  {"name": "Player", "position": [0, 0.85, 0],
   "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
  {"name": "HUD", "components": [{"type": "UI_Manager", "fields": {"generalCnvs": "HUD/General"}}],
   "children": [{"name": "General"}]}
]})";

// kSmallHub with more objects: `objects` is a comma-separated list of object JSON.
inline std::string withSmallHub(const std::string& objects) {
  std::string scene = kSmallHub;
  return scene.insert(scene.rfind("\n]}"), ",\n" + objects);
}

// A HUD rect: anchored at (ax, ay) of its parent, offset by (x, y), w x h canvas units.
inline std::string rect(double ax, double ay, double x, double y, double w, double h) {
  auto n = [](double v) { return std::to_string(v); };
  return R"({"type": "RectTransform", "fields": {"anchorMin": [)" + n(ax) + ", " + n(ay) + R"(], "anchorMax": [)" + n(ax) +
         ", " + n(ay) + R"(], "anchoredPosition": [)" + n(x) + ", " + n(y) + R"(], "sizeDelta": [)" + n(w) + ", " + n(h) +
         "]}}";
}

class Gameplay : public ::testing::Test {
 protected:
  Gameplay() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~Gameplay() override { eng::Prefs::install(std::move(previousStore_)); }

  // Loads a scene (the test level unless named) and runs one frame so Start has run and the
  // controls scene is in.
  void load(const char* scene = kTestLevel) {
    auto r = world.scenes().loadNow(scene);
    ASSERT_TRUE(r) << r.error();
    step(1);
  }
  // Loads a short scene string as load() loads a scene (single mode: kept objects stay) and
  // runs one frame so Start has run.
  void loadText(std::string_view json) {
    auto r = world.scenes().loadFromText(json, "fixture.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step(1);
  }
  void step(int frames = 1) { world.runFrames(frames, world.time().fixedDeltaTime); }
  void seconds(double s) { world.runFor(s); }

  eng::GameObject* obj(const char* path) {
    auto* g = world.findAny(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  template <class T>
  T* comp(const char* path) {
    auto* g = obj(path);
    return g ? g->getComponent<T>() : nullptr;
  }
  Tamsel::UI_Manager* ui() { return comp<Tamsel::UI_Manager>("HUD"); }
  Tamsel::TaskManager* tasks() { return Tamsel::TaskManager::instance.get(); }
  int currentTask() {
    auto* t = tasks() ? tasks()->currentTask.get() : nullptr;
    return t ? t->taskNumber : -1;
  }
  std::string text(const char* path) {
    auto* t = comp<eng::ui::Text>(path);
    return t ? t->text : "<none>";
  }
  bool active(const char* path) {
    auto* g = obj(path);
    return g && g->activeInHierarchy();
  }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  eng::World world;
};

}  // namespace test
