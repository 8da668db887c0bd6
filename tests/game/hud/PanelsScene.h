// The few objects the HUD's panels and the punishment's offers need, as a short scene: the
// ad object (its controller, analytics manager, remote settings and the game's facade), the
// hub with one task, the activity manager and its start point, the player, the cleaning point
// with three dirty spots and their rim, the effects source, and a HUD canvas with the pause,
// skip and fast-cleaning buttons, the objective bar, the instant dialogue, the pause, lose and
// complete panels and the prompt, laid out so taps and clicks land where a player's would.
#pragma once
#include <string>

#include "game/support/GameplayFixture.h"

namespace test {

// Builds the scene as one JSON text by splicing the helpers' fragments between raw string pieces.
// Nothing is parsed here, so a missing brace or comma only shows once a test loads the result.
// Objects refer to each other by path, such as HUD/PausePanel/Home:Button, so renaming or moving
// an object means changing each reference to it as well.
inline std::string panelsScene() {
  // Leaves the object open: the text ends after the components array, so the caller adds the
  // closing brace, or first puts in more fields such as "active": false or a list of children. The
  // extra text lands inside that array after the Button and has to start with its own comma, as
  // the ButtonShortcut texts do.
  auto button = [](const std::string& name, const std::string& rectJson, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [)" + rectJson + R"(, {"type": "Image"}, {"type": "Button"})" +
           extra + "]";
  };
  // Returns a closed object, unlike button. The index goes into the name and again into the
  // DustyArea's sprite path, so that reference matches only while the spots sit directly under
  // Cleaning/Spots. GameManager's spritsRenderer list names the same three paths, so adding a spot
  // means extending that list too.
  auto spot = [](int i, double x) {
    // The turn of 90 degrees about x lays the sprite flat and makes the box's thin side, 0.04, the
    // vertical one: at y 0.01 the box reaches from about -0.01 to 0.03. The callers place the
    // spots 1.2 apart in x, so boxes 0.9 wide leave gaps of 0.3 between them.
    return R"({"name": "Spot)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
           R"(, 0.01, -4], "rotation": [90, 0, 0], "layer": 8, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.9, 0.9, 0.04], "isStatic": true}},
        {"type": "SpriteRenderer", "fields": {"sprite": "icons/dust"}},
        {"type": "DustyArea", "fields": {"sprite": "Cleaning/Spots/Spot)" + std::to_string(i) + R"(:SpriteRenderer"}}]})";
  };
  // Wraps finished child objects in a stretched panel that starts inactive, and closes it. The
  // children text is put between the brackets unchanged, so callers close each button with a brace
  // and write the commas between buttons, with none after the last.
  auto panel = [](const std::string& name, const std::string& children) {
    return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1]}}, {"type": "Image"}, {"type": "WantsPointer"}], "children": [)" +
           children + "]}";
  };
  // A column of button places shared by the panels: steps of 110 with a height of 90 leave gaps of
  // 20, and the lowest button ends at -180 - 45 = -225, inside the half height of 360 of the
  // reference canvas. The pause and lose panels use the same places, so their buttons would
  // overlap if both were open.
  const std::string centre1 = rect(0.5, 0.5, 0, 40, 320, 90), centre2 = rect(0.5, 0.5, 0, -70, 320, 90),
                    centre3 = rect(0.5, 0.5, 0, -180, 320, 90);
  // The player is on layer 9 and both its masks are -513, every bit set except bit 9, so they
  // leave out its own layer but include the spots' layer 8. The rim comes first in spritsRenderer,
  // so Spot0 has index 1 there. PauseBtn and Resume both list the Pause key. RandomTask's Panel is
  // not set inactive here, unlike the panels made by the helper. The adIcon field refers to the
  // AdIcon directly under Panel, not to the inactive one under Cross.
  return R"({"objects": [
  {"name": "Ads", "components": [{"type": "AdController", "fields": {"adStatus": 1}},
    {"type": "QuarnAnalysisManager", "fields": {"adController": "Ads:AdController", "analyticsType": 0}},
    {"type": "QuarnRemoteConfig"}, {"type": "AdsFunctions"}]},
  {"name": "Managers", "components": [
    {"type": "GameManager", "fields": {"player": "Player:PlayerManager", "playerCamera": "Player/Camera:Camera",
      "UI": "HUD:UI_Manager", "spritsParent": "Cleaning/Spots", "spritsRenderer": ["Cleaning/Spots/Rim:SpriteRenderer",
      "Cleaning/Spots/Spot0:SpriteRenderer", "Cleaning/Spots/Spot1:SpriteRenderer", "Cleaning/Spots/Spot2:SpriteRenderer"],
      "cleaningPoint": "Cleaning/Point"}},
    {"type": "TaskManager", "fields": {"tasks": ["Tasks/Task0:Task"]}},
    {"type": "ActivityManager", "fields": {"defaultPoint": "SpawnPoint"}}]},
  {"name": "Tasks", "children": [{"name": "Task0", "components": [{"type": "Task",
    "fields": {"taskNumber": 0, "task": "Stay out of sight"}}]}]},
  {"name": "Audio", "components": [{"type": "AudioManager", "fields": {"sfx": "Audio/Sfx:AudioSource",
    "button1": "button1", "button2": "button2", "openPanel": "openPanel", "swipe": "swipe", "upgrade": "upgrade"}}],
   "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "SpawnPoint", "position": [0, 0.85, -6]},
  {"name": "Player", "position": [0, 0.85, -6], "layer": 9, "components": [
    {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6, "collisionMask": -513}},
    {"type": "PlayerManager", "fields": {"playerCamera": "Player/Camera:Camera", "layerMask": -513}}],
   "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "Camera"}]}]},
  {"name": "Cleaning", "children": [
    {"name": "Point", "position": [8, 0.85, -6.5]},
    {"name": "Spots", "children": [
      {"name": "Rim", "position": [8, 0.005, -4], "components": [{"type": "SpriteRenderer", "fields": {"sprite": "textures/tiles"}}]},
      )" + spot(0, 6.8) + ",\n      " + spot(1, 8) + ",\n      " + spot(2, 9.2) + R"(]}]},
  {"name": "HUD", "components": [
    {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": "Expand"}},
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
    {"type": "UI_Manager", "fields": {"crossHair": "HUD/General/CrossHair:Image", "generalCnvs": "HUD/General",
      "completePanel": "HUD/CompletePanel", "GM": "Managers:GameManager", "instantDialogue_Panel": "HUD/InstantDialogue",
      "instantDialogue_Txt": "HUD/InstantDialogue/Text:Text", "objectiveBar": "HUD/ObjectiveBar",
      "objectiveText": "HUD/ObjectiveBar/Text:Text", "pausePanel": "HUD/PausePanel", "losePanel": "HUD/LosePanel",
      "skipPunishment_Btn": "HUD/General/SkipBtn:Button", "fastCleaning_Btn": "HUD/General/FastBtn:Button",
      "pause_Btn": "HUD/General/PauseBtn:Button", "resume_Btn": "HUD/PausePanel/Resume:Button",
      "revive_Btn": "HUD/LosePanel/Revive:Button",
      "restart_Btns": ["HUD/PausePanel/Restart:Button", "HUD/LosePanel/Restart:Button"],
      "home_Btns": ["HUD/PausePanel/Home:Button", "HUD/LosePanel/Home:Button", "HUD/CompletePanel/Home:Button"]}}],
   "children": [
    {"name": "General", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
     "children": [
      {"name": "CrossHair", "components": [)" + rect(0.5, 0.5, 0, 0, 12, 12) + R"(, {"type": "Image"}]},
      )" + button("PauseBtn", rect(0, 1, 70, -70, 90, 90), R"(, {"type": "ButtonShortcut", "fields": {"keys": ["Pause"]}})") +
         R"(, "children": [{"name": "AdBadge", "active": false, "components": [)" + rect(1, 1, -8, -8, 36, 36) +
         R"(, {"type": "Image"}]}]},
      )" + button("SkipBtn", rect(0.5, 0, -170, 190, 220, 80)) + R"(, "active": false},
      )" + button("FastBtn", rect(0.5, 0, 170, 190, 220, 80)) + R"(, "active": false}]},
    {"name": "ObjectiveBar", "active": false, "components": [)" + rect(0.5, 1, 0, -60, 700, 70) + R"(],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "InstantDialogue", "active": false, "components": [)" + rect(0.5, 0.5, 0, 150, 760, 110) + R"(],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    )" + panel("CompletePanel", button("Home", centre2) + "}") + R"(,
    )" + panel("PausePanel", button("Resume", centre1, R"(, {"type": "ButtonShortcut", "fields": {"keys": ["Pause", "Back"]}})") +
                                 "}, " + button("Restart", centre2) + "}, " + button("Home", centre3) + "}") + R"(,
    )" + panel("LosePanel", button("Revive", centre1) + "}, " + button("Restart", centre2) + "}, " + button("Home", centre3) + "}") +
         R"(,
    {"name": "RandomTask", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
      {"type": "RandomTask", "fields": {"randomTask_Panel": "HUD/RandomTask/Panel",
        "randomTask_Title": "HUD/RandomTask/Panel/Title:Text", "randomTask_Description": "HUD/RandomTask/Panel/Description:Text",
        "rt_done_Btn": "HUD/RandomTask/Panel/Done:Button", "rt_cross_Btn": "HUD/RandomTask/Panel/Cross:Button",
        "adIcon": "HUD/RandomTask/Panel/AdIcon:Image", "source": "Audio/Sfx:AudioSource", "doneSound": "button2",
        "crossSound": "button1"}}],
     "children": [{"name": "Panel", "components": [)" + rect(0.5, 0.5, 0, 0, 800, 460) + R"(, {"type": "Image"},
        {"type": "WantsPointer"}], "children": [
       {"name": "Title", "components": [{"type": "Text"}]},
       {"name": "Description", "components": [{"type": "Text"}]},
       {"name": "AdIcon", "components": [{"type": "Image"}]},
       )" + button("Done", rect(0.5, 0, -150, 70, 240, 80)) + R"(},
       )" + button("Cross", rect(1, 1, -40, -40, 60, 60)) + R"(, "children": [
         {"name": "AdIcon", "active": false, "components": [{"type": "Image"}]}]}]}]}]}
]})";
}

}  // namespace test
