// The few objects the hint offer needs, as a short scene: the hub with one task and its
// objective, the player, the effects source, and a HUD canvas with the hint button, the
// objective bar, the instant dialogue and the prompt (title, description, ad icon, OK and the
// cross with its badge), laid out so the driver's taps land on them.
#pragma once

namespace test {

// Values such as "HUD/General/HintBtn:Button" name an object by its path from the root and then
// one of its components, so renaming or moving an object means changing each field that points to
// it and the paths the hint tests look up. The prompt's adIcon field points to Panel/AdIcon, while
// the badge tests read is the separate Cross/AdIcon, which starts inactive like the objective bar
// and the instant dialogue. Task0 has no outlines; a test that needs one adds it. At 1280x720 the
// hint button's anchored point is 80 in from the top right corner, (1200, 640) from the bottom
// left. The text must not contain )" since that ends the raw string.
inline constexpr const char* kHintScene = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager", "fields": {"player": "Player:PlayerManager", "playerCamera": "Player/Camera:Camera",
      "UI": "HUD:UI_Manager"}},
    {"type": "TaskManager", "fields": {"tasks": ["Tasks/Task0:Task"]}}]},
  {"name": "Tasks", "children": [{"name": "Task0", "components": [{"type": "Task",
    "fields": {"taskNumber": 0, "task": "Find the pan", "outlines": []}}]}]},
  {"name": "Player", "position": [0, 0.85, 0], "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
  {"name": "Audio", "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "HUD", "components": [
    {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": "Expand"}},
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
    {"type": "UI_Manager", "fields": {"generalCnvs": "HUD/General", "hintBtn": "HUD/General/HintBtn:Button",
      "GM": "Managers:GameManager", "instantDialogue_Panel": "HUD/InstantDialogue",
      "instantDialogue_Txt": "HUD/InstantDialogue/Text:Text", "objectiveBar": "HUD/ObjectiveBar",
      "objectiveText": "HUD/ObjectiveBar/Text:Text"}}],
   "children": [
    {"name": "General", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
     "children": [{"name": "HintBtn", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-80, -80],
         "sizeDelta": [100, 100]}},
       {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "ObjectiveBar", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -60],
        "sizeDelta": [700, 70]}}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "InstantDialogue", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 150],
        "sizeDelta": [760, 110]}}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "RandomTask", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
      {"type": "RandomTask", "fields": {"randomTask_Panel": "HUD/RandomTask/Panel",
        "randomTask_Title": "HUD/RandomTask/Panel/Title:Text", "randomTask_Description": "HUD/RandomTask/Panel/Description:Text",
        "rt_done_Btn": "HUD/RandomTask/Panel/Done:Button", "rt_cross_Btn": "HUD/RandomTask/Panel/Cross:Button",
        "adIcon": "HUD/RandomTask/Panel/AdIcon:Image", "source": "Audio/Sfx:AudioSource", "doneSound": "button2",
        "crossSound": "button1"}}],
     "children": [{"name": "Panel", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [800, 460]}},
       {"type": "Image"}, {"type": "WantsPointer"}],
      "children": [
       {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Description", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "AdIcon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "Done", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [-150, 70],
           "sizeDelta": [240, 80]}},
         {"type": "Image"}, {"type": "Button"}]},
       {"name": "Cross", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-40, -40],
           "sizeDelta": [60, 60]}},
         {"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "AdIcon", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]}
]})";

}  // namespace test
