// Loads the real GamePlay scene into a fresh world with a memory key/value store, and steps
// it at the fixed step. Tests reach objects by their scene paths.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Boot.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"
#include "game/tasks/TaskManager.h"

namespace test {

class Gameplay : public ::testing::Test {
 protected:
  Gameplay() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~Gameplay() override { eng::Prefs::install(std::move(previousStore_)); }

  // Loads GamePlay and runs one frame so Start has run and the controls scene is in.
  void load(const char* scene = "GamePlay") {
    auto r = world.scenes().loadNow(scene);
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
