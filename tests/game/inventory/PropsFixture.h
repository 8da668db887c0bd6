// A small scene of props (the meat, the store key and the bulb, the bedroom door, three
// drawers, the fridge door) with the hub, the audio manager, the player, the inventory of four
// slots and a HUD canvas with the action button, the slots (keys 1 to 4), the objective bar and the instant
// dialogue; sound switched on and the first objective's showing settled, so a test sees only
// its own messages. Also jumps the task list to any number and reports the last effect the
// audio manager started.
#pragma once
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/core/Data.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/support/GameplayFixture.h"

namespace test {

// Builds a scene as JSON text and wraps it in a test base whose helpers find the objects by path.
// propsScene() joins fixed text with generated slot and clip entries, and SetUp() loads the
// result. The class stores no pointers of its own: each accessor looks its object up again when
// called. hold() and jumpToTask() change the running scene through the game's own calls, and
// message() lets time pass, while the other helpers only read.
inline std::string propsScene() {
  std::string slots, slotRefs;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Slot" + std::to_string(i);
    // The x offsets come out as -165, -55, 55 and 165, symmetric about 0; a step of 110 with a
    // width of 96 leaves a gap of 14. The shortcut key is i + 1, so Slot0 answers to "1". Marker
    // must stay the first child and Icon the second, because markerOn() and icon() pick them by
    // index.
    slots += (i ? ",\n" : "") + std::string(R"(      {"name": ")") + name + R"(", "components": [)" +
             rect(0.5, 0.5, -165 + 110 * i, 0, 96, 96) + R"(, {"type": "Image"}, {"type": "Button"},
        {"type": "ButtonShortcut", "fields": {"keys": [")" + std::to_string(i + 1) + R"("]}}],
       "children": [{"name": "Marker", "active": false, "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
                    {"name": "Icon", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]})";
    // References are added in the same order as the slots, so entry i of inventoryBtns is the
    // button of Slot i.
    slotRefs += (i ? ", " : "") + std::string(R"("HUD/General/Inventory/)") + name + R"(:Button")";
  }
  std::string clips;
  // Each clip field gets its own name as its value, so the string from lastClip() is also the name
  // of the field that was played. Every entry starts with a comma because the list is pasted in
  // right after the "sfx" field.
  for (const char* c : {"button1", "button2", "openPanel", "pickObj", "dropObj", "upgrade", "swipe", "doorOpen",
                        "doorClose", "drawerOpen", "drawerClose", "fridgeDoorOpen", "fridgeDoorClose"})
    clips += std::string(", \"") + c + "\": \"" + c + "\"";
  // The mask -513 has every bit set except bit 9 (-1 - 512), and 9 is the player's layer, so
  // neither the controller nor the player's ray meets the player's own body. The props sit on
  // layer 8, which the mask keeps. The three drawers differ in m_Axis (0, 1, 2), so each axis has
  // one to test.
  return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager", "fields": {"player": "Player:PlayerManager", "playerCamera": "Player/Camera:Camera",
      "UI": "HUD:UI_Manager", "inventoryManager": "Inventory:InventoryManager"}},
    {"type": "TaskManager", "fields": {"tasks": ["Tasks/Task0:Task", "Tasks/Task1:Task", "Tasks/Task2:Task"]}}]},
  {"name": "Tasks", "children": [
    {"name": "Task0", "components": [{"type": "Task", "fields": {"taskNumber": 0, "task": "First"}}]},
    {"name": "Task1", "components": [{"type": "Task", "fields": {"taskNumber": 1, "task": "Second"}}]},
    {"name": "Task2", "components": [{"type": "Task", "fields": {"taskNumber": 2, "task": "Third"}}]}]},
  {"name": "Audio", "components": [{"type": "AudioManager", "fields": {"sfx": "Audio/Sfx:AudioSource")" + clips + R"(}}],
   "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "Player", "position": [0, 0.85, -4], "layer": 9, "components": [
    {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6, "collisionMask": -513}},
    {"type": "PlayerManager", "fields": {"playerCamera": "Player/Camera:Camera", "layerMask": -513, "range": 20}}],
   "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}],
     "children": [{"name": "Hand", "position": [0.28, -0.28, 0.55]}]}]},
  {"name": "Inventory", "components": [{"type": "InventoryManager", "fields": {"inventoryBtns": [)" + slotRefs + R"(],
    "emptyIcon": "ring", "inventoryPlace": "Player/Camera/Hand", "GM": "Managers:GameManager"}}]},
  {"name": "HUD", "components": [
    {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": "Expand"}},
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
    {"type": "UI_Manager", "fields": {"crossHair": "HUD/General/CrossHair:Image", "actionBtn": "HUD/General/ActionBtn:Button",
      "generalCnvs": "HUD/General", "GM": "Managers:GameManager", "instantDialogue_Panel": "HUD/InstantDialogue",
      "instantDialogue_Txt": "HUD/InstantDialogue/Text:Text", "objectiveBar": "HUD/ObjectiveBar",
      "objectiveText": "HUD/ObjectiveBar/Text:Text"}}],
   "children": [
    {"name": "General", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
     "children": [
      {"name": "CrossHair", "components": [)" + rect(0.5, 0.5, 0, 0, 12, 12) + R"(, {"type": "Image"}]},
      {"name": "ActionBtn", "active": false, "components": [)" + rect(1, 0, -170, 190, 150, 150) +
         R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Inventory", "components": [)" + rect(0.5, 0, 0, 70, 440, 100) + R"(], "children": [
)" + slots + R"(]}]},
    {"name": "ObjectiveBar", "active": false, "components": [)" + rect(0.5, 1, 0, -60, 700, 70) + R"(],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "InstantDialogue", "active": false, "components": [)" + rect(0.5, 0.5, 0, 150, 760, 110) + R"(],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
  {"name": "Props", "children": [
    {"name": "Meat", "position": [4.3, 0.86, -1.0], "scale": [0.22, 0.12, 0.16], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Outline", "enabled": false},
      {"type": "InventoryItem", "fields": {"itemType": 0, "m_Outline": "Props/Meat:Outline", "rotIn_Invtry": [0, 30, 0],
        "sprite": "icons/meat"}}]},
    {"name": "Key", "position": [4.8, 0.83, -1.0], "scale": [0.16, 0.04, 0.06], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Outline", "enabled": false},
      {"type": "InventoryItem", "fields": {"itemType": 3, "m_Outline": "Props/Key:Outline", "rotIn_Invtry": [0, 90, 0],
        "sprite": "icons/key"}}]},
    {"name": "Bulb", "position": [5.3, 0.88, -1.0], "scale": [0.1, 0.16, 0.1], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Outline", "enabled": false},
      {"type": "InventoryItem", "fields": {"itemType": 2, "m_Outline": "Props/Bulb:Outline", "sprite": "icons/bulb"}}]},
    {"name": "BedroomDoor", "position": [5.85, 1.05, -5.5], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.06, 2.1, 1.0], "center": [0, 0, 0.5]}},
      {"type": "Door", "fields": {"roomName": 4, "m_Collider": "Props/BedroomDoor:BoxCollider", "isDoorLocked": true}}]},
    {"name": "DrawerX", "position": [5.6, 0.7, -3.2], "scale": [0.5, 0.22, 0.45], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Drawer", "fields": {"m_Axis": 0, "drawerOpen_Offset": -0.3}}]},
    {"name": "DrawerY", "position": [5.6, 0.3, -3.2], "scale": [0.5, 0.22, 0.45], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Drawer", "fields": {"m_Axis": 1, "drawerOpen_Offset": 0.3}}]},
    {"name": "DrawerZ", "position": [4.4, 0.5, -6.65], "scale": [0.5, 0.22, 0.45], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Drawer", "fields": {"m_Axis": 2, "drawerOpen_Offset": 0.3}}]},
    {"name": "FridgeDoor", "position": [-4.97, 0.9, 5.9], "layer": 8, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.05, 1.8, 0.8], "center": [0, 0, -0.4]}},
      {"type": "CabinateDoor", "fields": {"cabinateType": 1, "m_Collider": "Props/FridgeDoor:BoxCollider",
        "expectedRotation": [0, -100, 0]}}]}]}
]})";
}

// The accessors below spell out scene paths and child positions, so a rename or a reorder in
// propsScene() has to be repeated here.
class Props : public Gameplay {
 protected:
  void SetUp() override {
    loadText(propsScene());
    Tamsel::Data::SetData_Int(Tamsel::Data::FileSound, 1);
    seconds(2.5);  // the first objective's pop-up has closed
    // A fatal failure in SetUp() keeps the test body from running. With an old pop-up still open,
    // message() could return the objective's text instead of the test's own.
    ASSERT_FALSE(messageShown());
  }

  Tamsel::InventoryManager* inv() { return comp<Tamsel::InventoryManager>("Inventory"); }
  // Takes the bare name, such as "Meat". The joined string is a temporary, but it lives until the
  // whole expression ends, so the pointer from c_str() is good for the lookup.
  InventoryItem* item(const std::string& name) { return comp<InventoryItem>(("Props/" + name).c_str()); }
  eng::GameObject* slot(int i) { return obj(("HUD/General/Inventory/Slot" + std::to_string(i)).c_str()); }
  // Reads the marker's own flag, so the answer does not depend on whether the HUD above it is
  // shown.
  bool markerOn(int i) { return slot(i)->transform().child(0)->gameObject().activeSelf(); }
  // Gives the sprite's name, to compare with the "sprite" field of an item, for example
  // "icons/meat".
  std::string icon(int i) {
    return slot(i)->transform().child(1)->gameObject().getComponent<eng::ui::Image>()->sprite;
  }
  // A plain pointer, so a test can compare it directly with what item() or hold() returned.
  InventoryItem* current() { return inv()->currentInventoryItems.get(); }

  // Picks the item up and taps its slot, so it is the current item, shown in the hand.
  InventoryItem* hold(const std::string& name) {
    InventoryItem* it = item(name);
    // The item has to be in the inventory before a slot can be tapped for it.
    it->PerformTask();
    // The slot is found by pointer rather than assumed, since it depends on what was picked up
    // before. If the item was not taken, nothing matches and no slot is tapped, and the check
    // below reports it unless the item was already current.
    for (int i = 0; i < static_cast<int>(inv()->inventoryItems.size()); ++i)
      if (inv()->inventoryItems[static_cast<std::size_t>(i)].get() == it) inv()->InventryClick(i);
    // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_EQ(current(), it);
    return it;
  }

  // Replaces the task list by blank tasks 0..n+1 and makes task n current.
  void jumpToTask(int n) {
    auto* tm = tasks();
    // Only the list is emptied; the objects Task0 to Task2 stay in the scene.
    tm->tasks.clear();
    // One task more than n is made, so that finishing task n has a next one to go to: n = 5 gives
    // tasks 0 to 6. Position in the list and taskNumber are equal throughout.
    for (int i = 0; i <= n + 1; ++i) {
      auto* t = world.createObject("Blank" + std::to_string(i))->addComponent<Tamsel::Task>();
      t->taskNumber = i;
      tm->tasks.push_back(t);
    }
    // The number is stored before Init_Task(), which gets no argument and has to find the current
    // task from the saved data.
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, n);
    tm->Init_Task();
    // A failure here leaves only this function; the calling test carries on.
    ASSERT_EQ(currentTask(), n);
  }

  // The pop-up opens at once when a message is shown.
  bool messageShown() { return active("HUD/InstantDialogue"); }
  // Lets the pop-up type its text and returns it.
  std::string message() {
    // The scene runs on for this second too, so a test should check short-lived state, such as the
    // last sound, before it asks for the message.
    seconds(1.0);
    return text("HUD/InstantDialogue/Text");
  }

  // The clip of the newest voice: Play_Sfx and the clicks stop the effects source first.
  std::string lastClip() {
    // The cast is unchecked and relies on the world running with the null audio backend.
    auto& backend = static_cast<eng::NullAudioBackend&>(world.service<eng::AudioService>()->backend());
    // The number of starts serves as the newest voice's id, which relies on ids counting up from
    // 1: after three starts the newest is voice 3.
    const eng::NullVoice* v = backend.voice(static_cast<eng::VoiceId>(backend.startCount()));
    // With no such voice, as before the first sound, the result is an empty string.
    return v ? v->clip : "";
  }
};

}  // namespace test
