// A world booted with the game's types and services, for a rule's tests: each test builds the
// few objects its rule needs from a short scene string, then steps the world at the fixed step.
// hubJson() is the hub and HUD core most rules need: the game manager with the player
// (`Kid`, on layer 9 with a PlayerManager and its camera), the inventory with a hand, and a
// HUD whose instant dialogue a test can read.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/hub/GameManager.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/tools/ToolBoot.h"

namespace test {

class RuleRoom : public ::testing::Test {
 public:
  // The hub objects, as a JSON list body (no brackets); `gmFields` go into the GameManager.
  static std::string hubJson(const std::string& gmFields = "");

 protected:
  RuleRoom() : previousStore_(eng::Prefs::install(eng::makeMemoryStore())) {
    auto st = Tamsel::tools::bootWorld(world, {TIPTOE_SOURCE_DIR "/scenes", nullptr});
    EXPECT_TRUE(st) << st.error();
  }
  ~RuleRoom() override { eng::Prefs::install(std::move(previousStore_)); }

  void load(const std::string& objects) {
    auto r = world.scenes().loadFromText("{\"objects\": [" + objects + "]}", "Room.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step();
  }
  void step(int frames = 1) { world.runFrames(frames, world.time().fixedDeltaTime); }
  void seconds(double s) { step(static_cast<int>(s / world.time().fixedDeltaTime + 0.5)); }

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
  Tamsel::GameManager* gm() { return Tamsel::GameManager::instacne.get(); }
  // The pop-up's text once it has typed in (it opens at once, types for about 1 s).
  std::string message() {
    seconds(1.1);
    auto* t = comp<eng::ui::Text>("HUD/Dialogue/Text");
    return t ? t->text : "<none>";
  }

  // Picks the item up and taps its slot, so it is the item in the hand.
  void hold(::InventoryItem* item) {
    auto* inv = gm()->inventoryManager.get();
    ASSERT_NE(inv, nullptr);
    item->PerformTask();
    for (int i = 0; i < static_cast<int>(inv->inventoryItems.size()); ++i)
      if (inv->inventoryItems[static_cast<std::size_t>(i)].get() == item) inv->InventryClick(i);
    ASSERT_EQ(inv->currentInventoryItems.get(), item);
  }

  std::unique_ptr<eng::KeyValueStore> previousStore_;
  eng::World world;
};

inline std::string RuleRoom::hubJson(const std::string& gmFields) {
  return R"(
    {"name": "Hub", "components": [{"type": "GameManager", "fields": {"player": "Kid:PlayerManager",
       "playerCamera": "Kid/Camera:Camera", "UI": "HUD:UI_Manager", "inventoryManager": "Inventory:InventoryManager")" +
           (gmFields.empty() ? "" : ", " + gmFields) + R"(}}]},
    {"name": "Kid", "position": [0, 0.85, 0], "layer": 9,
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.05}},
                    {"type": "PlayerManager", "fields": {"playerCamera": "Kid/Camera:Camera", "layerMask": -513}}],
     "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}],
                   "children": [{"name": "Hand", "position": [0.3, -0.3, 0.5]}]}]},
    {"name": "Inventory", "components": [{"type": "InventoryManager",
       "fields": {"inventoryPlace": "Kid/Camera/Hand", "GM": "Hub:GameManager",
                  "inventoryBtns": ["Inventory/Slot0:Button", "Inventory/Slot1:Button"]}}],
     "children": [
       {"name": "Slot0", "components": [{"type": "Button"}],
        "children": [{"name": "Marker", "active": false}, {"name": "Icon", "components": [{"type": "Image"}]}]},
       {"name": "Slot1", "components": [{"type": "Button"}],
        "children": [{"name": "Marker", "active": false}, {"name": "Icon", "components": [{"type": "Image"}]}]}]},
    {"name": "HUD", "components": [{"type": "UI_Manager", "fields": {"GM": "Hub:GameManager",
       "instantDialogue_Panel": "HUD/Dialogue", "instantDialogue_Txt": "HUD/Dialogue/Text:Text"}}],
     "children": [{"name": "Dialogue", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})";
}

}  // namespace test
