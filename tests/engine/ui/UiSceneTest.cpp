// A menu built from scene data: the widget fields load, and scene-wired listeners work.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using test::rectNear;
using test::Recorder;

// Play's click is wired by object path, component type, method name and argument, so renaming
// Counter or the Recorder type here breaks the click tests. The fillAmount of 1.7 is out of range
// on purpose, to exercise the clamp.
const char* kMenu = R"({
  "objects": [
    {"name": "Counter", "components": [{"type": "Recorder", "fields": {"label": "counter"}}]},
    {"name": "Menu", "components": [
      {"type": "Canvas", "fields": {"sortOrder": 2, "scaleMode": 1, "referenceResolution": [540, 960],
                                    "matchWidthOrHeight": 0}},
      {"type": "RectTransform"}], "children": [
      {"name": "Safe", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "SafeArea"}], "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                               "anchoredPosition": [0, 20], "sizeDelta": [200, 60]}},
          {"type": "Image", "fields": {"sprite": "button_play", "color": [1, 1, 1, 0.5], "type": 2,
                                       "fillAmount": 1.7}},
          {"type": "Button", "fields": {"onClick": [{"target": "Counter:Recorder", "method": "Add", "arg": 5}]}}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "<b>Play</b>", "fontSize": 28, "alignment": 4}}]}]},
        {"name": "Sound", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "sizeDelta": [80, 80]}},
          {"type": "Toggle", "fields": {"isOn": true, "interactable": false}}]}]}]}
  ]
})";

// Loads the menu afresh for each test and looks up the two components they share. A failed ASSERT
// in SetUp makes GoogleTest skip the test body, so the tests use counter and play without null
// checks.
class MenuScene : public test::UiFixture {
 protected:
  void SetUp() override {
    setScreen(1080, 2340, {0, 40, 1080, 2200}, 3);
    auto id = world.scenes().loadFromText(kMenu, "menu.json");
    ASSERT_TRUE(id) << id.error();
    // One frame runs before the tests read any screen position.
    world.runFrames(1, 1.0 / 60);
    counter = world.find("Counter")->getComponent<Recorder>();
    play = world.find("Menu/Safe/Play")->getComponent<eng::ui::Button>();
    ASSERT_TRUE(counter && play);
  }
  // Both point at components owned by the world and hold only while the menu scene stays loaded.
  Recorder* counter = nullptr;
  eng::ui::Button* play = nullptr;
};

TEST_F(MenuScene, FieldsLoadIntoALaidOutMenu) {
  // 540 x 960 reference matched by width: 2 px per unit.
  EXPECT_TRUE(rectNear(play->getComponent<eng::ui::RectTransform>()->screenRect(), {340, 80, 400, 120}))
      << "centred on the safe area's bottom edge, 20 units up";
  auto* image = play->getComponent<eng::ui::Image>();
  EXPECT_EQ(image->sprite, "button_play");
  // The scene data gives the type as the number 2, and the label's alignment below as 4; these
  // checks tie those numbers to the enum values.
  EXPECT_EQ(image->type, eng::ui::ImageType::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1) << "clamped";
  EXPECT_FLOAT_EQ(image->alpha(), 0.5f);
  auto* label = world.find("Menu/Safe/Play/Label")->getComponent<eng::ui::Text>();
  EXPECT_EQ(label->alignment, eng::ui::TextAlignment::MiddleCenter);
  // The bold tags in the loaded text are left out of the displayed one.
  EXPECT_EQ(label->displayText(), "Play");
  auto* sound = world.find("Menu/Safe/Sound")->getComponent<eng::ui::Toggle>();
  // The two fields are independent: a toggle that takes no input still loads as on.
  EXPECT_TRUE(sound->isOn());
  EXPECT_FALSE(sound->acceptsInput());
  // Sound hangs from the top left of the safe area, whose top is 40 + 2200 = 2240, not from the
  // screen's top at 2340.
  EXPECT_NEAR(sound->getComponent<eng::ui::RectTransform>()->screenRect().yMax(), 2240, 1e-3f);
}

TEST_F(MenuScene, SceneWiredClickCallsTheMethodWithItsArgument) {
  // The label has no button of its own; the tap climbs to Play, which is returned as the component
  // that took it.
  EXPECT_EQ(input().tapObject(*world.find("Menu/Safe/Play/Label")), play);
  EXPECT_EQ(counter->counter, 5);
}

TEST_F(MenuScene, RemoveAllListenersKeepsTheSceneWiredOnes) {
  int runtime = 0;
  play->onClick.addListener([&] { ++runtime; });
  input().tapObject(play->gameObject());
  play->onClick.removeAllListeners();
  play->onClick.addListener([&] { runtime += 100; });  // as the game's ButtonFunc rebinds
  input().tapObject(play->gameObject());
  // Two taps of 5 each reach the scene-wired listener. The first runtime listener adds 1 and its
  // replacement 100, so 101 shows that each ran once; had the first survived, the sum would be
  // 102.
  EXPECT_EQ(counter->counter, 10);
  EXPECT_EQ(runtime, 101);
  EXPECT_EQ(play->onClick.persistentListenerCount(), 1);
}

TEST_F(MenuScene, ANonInteractableToggleIgnoresTapsAndScriptedClicks) {
  auto* sound = world.find("Menu/Safe/Sound")->getComponent<eng::ui::Toggle>();
  int changes = 0;
  sound->onValueChanged.addListener([&](bool) { ++changes; });
  input().tapObject(sound->gameObject());
  sound->click();
  EXPECT_TRUE(sound->isOn());
  sound->interactable = true;
  input().tapObject(sound->gameObject());
  EXPECT_FALSE(sound->isOn());
  // The count also covers the first two attempts: had both flipped the toggle, it would be on
  // again and the earlier isOn check would not notice.
  EXPECT_EQ(changes, 1);
}

}  // namespace
