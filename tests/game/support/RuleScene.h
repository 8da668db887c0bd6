// A rule's test scene: a small hub (game manager, HUD with its instant dialogue, an
// inventory of two slots, the audio manager, a player with a camera (the listener) and an 18-task list of
// blank tasks), plus the rule's own objects from a short JSON string. Steps the world at the
// fixed step with a memory key/value store and sound switched on.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/tasks/TaskManager.h"
#include "game/tools/ToolBoot.h"

namespace test {

inline constexpr int kRuleTasks = 18;

class RuleScene : public ::testing::Test {
 protected:
  RuleScene() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~RuleScene() override { eng::Prefs::install(std::move(previousStore_)); }

  // Loads the hub with `objects` (a JSON array of scene objects) and lets 0.6 s pass, so
  // every start routine has found the hub. `hubFields` are merged into the GameManager's.
  void build(const std::string& objects, const nlohmann::json& hubFields = nlohmann::json::object()) {
    nlohmann::json scene = hub();
    scene["objects"][0]["components"][0]["fields"].update(hubFields);
    for (auto& o : nlohmann::json::parse(objects)) scene["objects"].push_back(o);
    auto r = world.scenes().loadFromText(scene.dump(), "rule.json");
    ASSERT_TRUE(r) << r.error();
    Tamsel::Data::SetData_Int(Tamsel::Data::FileSound, 1);
    seconds(0.6);
  }

  void step(int frames = 1) { world.runFrames(frames, world.time().fixedDeltaTime); }
  void seconds(double s) { world.runFor(s); }

  eng::GameObject* obj(const std::string& path) {
    auto* g = world.findAny(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  template <class T>
  T* comp(const std::string& path) {
    auto* g = obj(path);
    return g ? g->getComponent<T>() : nullptr;
  }
  bool active(const std::string& path) {
    auto* g = obj(path);
    return g && g->activeInHierarchy();
  }

  Tamsel::GameManager* gm() { return Tamsel::GameManager::instacne.get(); }
  Tamsel::UI_Manager* ui() { return comp<Tamsel::UI_Manager>("HUD"); }
  Tamsel::InventoryManager* inv() { return comp<Tamsel::InventoryManager>("Inventory"); }
  Tamsel::TaskManager* tasks() { return Tamsel::TaskManager::instance.get(); }
  int currentTask() {
    auto* t = tasks() ? tasks()->currentTask.get() : nullptr;
    return t ? t->taskNumber : -1;
  }
  void atTask(int n) {
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, n);
    tasks()->Init_Task();
    ASSERT_EQ(currentTask(), n);
  }

  // Picks `path`'s item up and takes it into the hand: it is then the current item.
  InventoryItem* hold(const std::string& path) {
    auto* it = comp<InventoryItem>(path);
    it->PerformTask();
    for (int i = 0; i < static_cast<int>(inv()->inventoryItems.size()); ++i)
      if (inv()->inventoryItems[static_cast<std::size_t>(i)].get() == it) inv()->InventryClick(i);
    EXPECT_EQ(inv()->currentInventoryItems.get(), it);
    return it;
  }

  // The pop-up opens at once; its text is typed in within 1.05 s.
  bool messageShown() { return active("HUD/InstantDialogue"); }
  std::string message() {
    seconds(1.1);
    auto* t = comp<eng::ui::Text>("HUD/InstantDialogue/Text");
    return t ? t->text : "<none>";
  }
  eng::Color messageColor() { return comp<eng::ui::Text>("HUD/InstantDialogue/Text")->color; }
  bool actionShown() { return active("HUD/ActionBtn"); }

  // The newest voice (null once it has ended) and its clip: Play_Sfx stops the effects
  // source first. Its volume and pan are as heard from the player's camera.
  const eng::NullVoice* lastVoice() {
    auto& backend = static_cast<eng::NullAudioBackend&>(world.service<eng::AudioService>()->backend());
    return backend.voice(static_cast<eng::VoiceId>(backend.startCount()));
  }
  std::string lastClip() {
    const eng::NullVoice* v = lastVoice();
    return v ? v->clip : "";
  }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  eng::World world;

 private:
  static nlohmann::json hub() {
    using nlohmann::json;
    json tasksList = json::array(), taskObjs = json::array();
    for (int i = 0; i < kRuleTasks; ++i) {
      const std::string name = "T" + std::to_string(i);
      tasksList.push_back("Tasks/" + name + ":Task");
      taskObjs.push_back({{"name", name}, {"components", {{{"type", "Task"}, {"fields", {{"taskNumber", i}}}}}}});
    }
    auto slot = [](int i) {
      return json{{"name", "Slot" + std::to_string(i)},
                  {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                  {"children", {{{"name", "Marker"}, {"components", {{{"type", "Image"}}}}},
                                {{"name", "Icon"}, {"components", {{{"type", "Image"}}}}}}}};
    };
    json clips = {{"sfx", "Audio/Sfx:AudioSource"}};
    for (const char* c : {"button1", "button2", "openPanel", "pickObj", "dropObj", "upgrade", "swipe",
                          "electricitySwitch", "pressButton", "doorOpen", "doorClose"})
      clips[c] = c;
    return json::parse(R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "GameManager", "fields": {"player": "Player:PlayerManager", "playerCamera": "Player/Camera:Camera",
          "UI": "HUD:UI_Manager", "inventoryManager": "Inventory:InventoryManager"}},
        {"type": "TaskManager", "fields": {}}]},
      {"name": "Audio", "components": [{"type": "AudioManager", "fields": {}}],
        "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
      {"name": "Player", "position": [0, 0.85, 0], "layer": 9, "components": [
        {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6, "collisionMask": -513}},
        {"type": "PlayerManager", "fields": {"playerCamera": "Player/Camera:Camera", "layerMask": -513}}],
        "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}, {"type": "AudioListener"}],
          "children": [{"name": "Hand"}]}]},
      {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "UI_Manager", "fields": {
          "crossHair": "HUD/CrossHair:Image", "actionBtn": "HUD/ActionBtn:Button", "GM": "Managers:GameManager",
          "hintBtn": "HUD/HintBtn:Button",
          "instantDialogue_Panel": "HUD/InstantDialogue", "instantDialogue_Txt": "HUD/InstantDialogue/Text:Text",
          "objectiveBar": "HUD/ObjectiveBar", "objectiveText": "HUD/ObjectiveBar/Text:Text"}}],
        "children": [
          {"name": "CrossHair", "components": [{"type": "Image"}]},
          {"name": "HintBtn", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "ActionBtn", "active": false, "components": [{"type": "Image"}, {"type": "Button", "fields": {
            "onClick": [{"target": "Player:PlayerManager", "method": "DoAction"}]}}]},
          {"name": "InstantDialogue", "components": [{"type": "Image"}],
            "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
          {"name": "ObjectiveBar", "components": [{"type": "Image"}],
            "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
      {"name": "Inventory", "components": [{"type": "InventoryManager", "fields": {
        "inventoryBtns": ["HUD/Slot0:Button", "HUD/Slot1:Button"], "emptyIcon": "ring",
        "inventoryPlace": "Player/Camera/Hand", "GM": "Managers:GameManager"}}]},
      {"name": "Tasks"}
    ]})")
        .patch(json::array({
            {{"op", "add"}, {"path", "/objects/0/components/1/fields/tasks"}, {"value", tasksList}},
            {{"op", "replace"}, {"path", "/objects/1/components/0/fields"}, {"value", clips}},
            {{"op", "add"}, {"path", "/objects/3/children/-"}, {"value", slot(0)}},
            {{"op", "add"}, {"path", "/objects/3/children/-"}, {"value", slot(1)}},
            {{"op", "add"}, {"path", "/objects/5/children"}, {"value", taskObjs}},
        }));
  }
};

}  // namespace test
