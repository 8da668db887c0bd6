// The settings panel: the sound toggles and their stored keys and markers, and the controls
// section: each change stored, in force at once, and read back by a new start on the same
// store.
#include <gtest/gtest.h>

#include "engine/input/PlayerControls.h"
#include "engine/platform/ControlSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsFunctions.h"
#include "game/settings/Settings.h"
#include "game/settings/Settings_Controls.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::Settings_Controls;

// Loads a small settings scene, works its buttons, toggles and sliders as a player would, and
// compares the widgets, the stored preferences and the live player controls. Clicks go through the
// two settings components, and what they store is read back by reopening the panel or by booting a
// second world. The preference store is shared by both worlds, so a value reaches the second one
// only if it was saved. The last test needs no panel: it swaps in a memory store and checks how a
// stored frame rate is read.
const char* kPanel = R"({"objects": [
  {"name": "S", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "Settings", "fields": {"settingsPanel": "S/Panel", "settingBtn": "S/Open:Button", "doneBtn": "S/Panel/Done:Button",
      "music": "S/Panel/Music:Toggle", "sound": "S/Panel/Sound:Toggle"}},
    {"type": "Settings_Controls", "fields": {"lookX": "S/Panel/LookX:Slider", "lookY": "S/Panel/LookY:Slider",
      "lookXLabel": "S/Panel/LookX:Text", "invertY": "S/Panel/Invert:Toggle", "leftHanded": "S/Panel/Left:Toggle",
      "captions": "S/Panel/Captions:Toggle", "frameCaps": ["S/Panel/F30:Toggle", "S/Panel/F60:Toggle", "S/Panel/FNone:Toggle"]}}],
   "children": [
    {"name": "Open", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Done", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "Toggle"}],
       "children": [{"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 0, 0, 0.5]}}]}]},
      {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Toggle"}],
       "children": [{"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "LookX", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"minValue": 0.1, "maxValue": 3}}, {"type": "Text"}]},
      {"name": "LookY", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"minValue": 0.1, "maxValue": 3}}]},
      {"name": "Invert", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
      {"name": "Left", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
      {"name": "Captions", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
      {"name": "F30", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
      {"name": "F60", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
      {"name": "FNone", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]}]}]}]})";

class SettingsPanel : public test::Gameplay {
 protected:
  void SetUp() override { open(); }
  // Runs before each test and again inside one: loading in Single mode replaces the scene, so new
  // components must take their state from the store.
  void open() {
    auto r = world.scenes().loadFromText(kPanel, "SettingsTest.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step(1);
    // The panel is authored inactive, so it has to be opened through its button.
    comp<eng::ui::Button>("S/Open")->click();
  }
  // A new run of the game on the same store: a fresh world, booted as the game boots.
  void restart() {
    // The first world stays alive beside this one, so toggle() and controls() still refer to the
    // old run after a restart.
    other_ = std::make_unique<eng::World>();
    ASSERT_TRUE(Tamsel::tools::bootWorld(*other_, {TIPTOE_SOURCE_DIR "/scenes", nullptr}));
  }
  // Looks the toggle up on each call, so the result is right even after open() has replaced the
  // scene. Don't keep the pointer across an open().
  eng::ui::Toggle* toggle(const char* name) { return comp<eng::ui::Toggle>((std::string("S/Panel/") + name).c_str()); }
  // The alpha of the toggle's "Off" image, which runs opposite to the setting: 0 when on, 1 when
  // off.
  float marker(const char* name) {
    return obj((std::string("S/Panel/") + name + "/Off").c_str())->getComponent<eng::ui::Image>()->color.a;
  }
  eng::PlayerControls& controls() { return eng::PlayerControls::of(world); }
  // Null until restart() is called; as a member of the derived fixture it is destroyed before the
  // inherited world.
  std::unique_ptr<eng::World> other_;
};

TEST_F(SettingsPanel, ANewInstallationHasMusicAndSoundOnWithClearMarkers) {
  EXPECT_EQ(eng::Prefs::GetInt("Music_"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("Sound_"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("Once_InitSettings"), 1);
  EXPECT_TRUE(toggle("Music")->isOn());
  EXPECT_TRUE(toggle("Sound")->isOn());
  // The scene authors this image at alpha 0.5, so 0 here proves that the stored setting was
  // applied to it.
  EXPECT_FLOAT_EQ(marker("Music"), 0);
  EXPECT_FLOAT_EQ(obj("S/Panel/Music/Off")->getComponent<eng::ui::Image>()->color.r, 1) << "only the alpha changes";
}

TEST_F(SettingsPanel, TogglesStoreAtOnceAndOnlyOneCountsAsOn) {
  toggle("Music")->click();
  EXPECT_EQ(eng::Prefs::GetInt("Music_"), 0);
  EXPECT_FLOAT_EQ(marker("Music"), 1);
  toggle("Sound")->click();
  EXPECT_EQ(eng::Prefs::GetInt("Sound_"), 0);
  toggle("Sound")->click();
  EXPECT_EQ(eng::Prefs::GetInt("Sound_"), 1);
  // Neither 0 nor 1, to show that a toggle is on for exactly 1 and not for any nonzero value.
  eng::Prefs::SetInt("Music_", 2);  // never written by the game
  open();
  EXPECT_FALSE(toggle("Music")->isOn());
  EXPECT_FLOAT_EQ(marker("Music"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("Music_"), 2) << "showing a value stores nothing";
}

TEST_F(SettingsPanel, OpeningAndClosingShowAndHideTheMrec) {
  // The fixture has already opened the panel. Closing it and then clearing the list leaves just
  // the requests of one full open and close to count.
  comp<eng::ui::Button>("S/Panel/Done")->click();
  AdsFunctions::clearRequests();
  comp<eng::ui::Button>("S/Open")->click();
  EXPECT_TRUE(active("S/Panel"));
  comp<eng::ui::Button>("S/Panel/Done")->click();
  EXPECT_FALSE(active("S/Panel"));
  ASSERT_EQ(AdsFunctions::requests().size(), 2u);
  EXPECT_EQ(AdsFunctions::requests()[0].placement, "setting_mrec");
  EXPECT_EQ(AdsFunctions::requests()[1].kind, "hide_mrec");
}

TEST_F(SettingsPanel, ControlsApplyAtOnceAndSurviveARestart) {
  const auto before = controls().revision;
  // 2.345 is 23.45 tenths, which rounds to 23 and so gives 2.3.
  comp<eng::ui::Slider>("S/Panel/LookX")->setValue(2.345f);
  // Below the slider's minimum of 0.1; rounding alone would give 0, so the lower limit must hold
  // as well.
  comp<eng::ui::Slider>("S/Panel/LookY")->setValue(0.02f);
  toggle("Invert")->click();
  toggle("Left")->click();
  toggle("F30")->click();
  toggle("Captions")->click();
  EXPECT_GT(controls().revision, before);
  EXPECT_FLOAT_EQ(controls().lookSensitivityX, 2.3f) << "in tenths";
  EXPECT_FLOAT_EQ(controls().lookSensitivityY, 0.1f) << "kept to the lowest step";
  EXPECT_TRUE(controls().invertY);
  EXPECT_TRUE(controls().leftHanded);
  EXPECT_EQ(controls().frameCap, 30);
  EXPECT_TRUE(toggle("F30")->isOn());
  EXPECT_FALSE(toggle("F60")->isOn()) << "one frame rate at a time";
  EXPECT_EQ(text("S/Panel/LookX"), "2.3x");
  // Captions are checked through their stored key, the other controls through the live values.
  EXPECT_EQ(eng::Prefs::GetInt(Settings_Controls::captionsKey()), 1);

  restart();
  const auto& again = eng::PlayerControls::of(*other_);
  EXPECT_FLOAT_EQ(again.lookSensitivityX, 2.3f);
  EXPECT_FLOAT_EQ(again.lookSensitivityY, 0.1f);
  EXPECT_TRUE(again.invertY);
  EXPECT_TRUE(again.leftHanded);
  EXPECT_EQ(again.frameCap, 30);
  // Acts on the first world again, and shows that no limit is stored as 0, a valid choice distinct
  // from a missing cap.
  toggle("FNone")->click();
  EXPECT_EQ(controls().frameCap, 0);
  EXPECT_EQ(eng::Prefs::GetInt(eng::ControlSettings::kFrameCap), 0);
}

TEST(FrameCapKey, AnythingButThirtySixtyOrNoneReadsSixty) {
  // The store is global, so the one in use is kept here and put back at the end.
  auto previous = eng::Prefs::install(eng::makeMemoryStore());
  // Pairs of stored and expected values: 30, 60 and 0 come back unchanged, while 45 and -1 fall
  // back to 60. Naming the first pair's type lets the others be written as bare braces.
  for (auto [stored, read] : {std::pair{30, 30}, {60, 60}, {0, 0}, {45, 60}, {-1, 60}}) {
    eng::Prefs::SetInt(eng::ControlSettings::kFrameCap, stored);
    EXPECT_EQ(eng::ControlSettings::load().frameCap, read) << stored;
  }
  // Reached even when a check above fails, since EXPECT does not leave the test; an ASSERT in the
  // loop would skip it and leave later tests on the memory store.
  eng::Prefs::install(std::move(previous));
}

}  // namespace
