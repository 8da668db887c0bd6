// The left-handed layout on the game's touch controls: the stick, the look pad and the HUD's
// action button move to the other side, and taps at their mirrored places work them. The
// hub's activity manager loads the controls; the HUD is a canvas with only the action button.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/PlayerControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/GameplayFixture.h"

namespace {

const std::string kHudWithActionButton = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "fields": {"player": "Player", "playerCamera": "Player/Camera", "UI": "HUD"}},
    {"type": "ActivityManager"}]},
  {"name": "Player", "position": [0, 0.85, 0],
   "components": [{"type": "CharacterController"}, {"type": "PlayerManager"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
  {"name": "HUD", "components": [
     {"type": "Canvas", "fields": {"scaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": "Expand"}},
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
     {"type": "UI_Manager", "fields": {"generalCnvs": "HUD/General", "actionBtn": "HUD/General/ActionBtn:Button"}}],
   "children": [{"name": "General",
     "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [{"name": "ActionBtn", "active": false, "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-170, 190],
        "sizeDelta": [150, 150]}},
       {"type": "Image"}, {"type": "Button"}, {"type": "HandedLayout"}]}]}]}
]})";

class LeftHanded : public test::Gameplay {
 protected:
  void SetUp() override {
    eng::ui::UiSystem::of(world).setScreen({1280, 720, {}, 1});
    loadText(kHudWithActionButton);
    right = centres();
    auto& c = eng::PlayerControls::of(world);
    c.leftHanded = true;
    c.changed();
    step(1);
  }
  struct Places {
    eng::Vector2 stick, look, action;
  };
  eng::Vector2 centre(const char* path) { return comp<eng::ui::RectTransform>(path)->screenRect().center(); }
  // The action button shows only while something usable is aimed at; show it as that would.
  Places centres() {
    obj("HUD/General/ActionBtn")->setActive(true);
    return {centre("Controls/Safe/MoveStick"), centre("Controls/LookArea"), centre("HUD/General/ActionBtn")};
  }
  eng::ui::UiInput& input() { return eng::ui::UiSystem::of(world).input(); }
  Places right;
};

TEST_F(LeftHanded, TheStickLookPadAndActionButtonSwapSides) {
  const Places left = centres();
  EXPECT_NEAR(left.stick.x, 1280 - right.stick.x, 1.0f);
  EXPECT_NEAR(left.look.x, 1280 - right.look.x, 1.0f);
  EXPECT_NEAR(left.action.x, 1280 - right.action.x, 1.0f);
  EXPECT_GT(left.stick.x, 640) << "the stick on the right";
  EXPECT_LT(left.action.x, 640) << "the action button on the left";
  EXPECT_NEAR(left.stick.y, right.stick.y, 1.0f) << "heights stay";
}

TEST_F(LeftHanded, TapsAtTheMirroredPlacesWorkTheControls) {
  const Places left = centres();
  auto& in = eng::InputState::of(world);
  input().pointerDown(1, left.stick);
  input().pointerMove(1, left.stick + eng::Vector2{0, 80});
  EXPECT_GT(in.move.y, 0.5f) << "the stick moves the player";
  input().pointerUp(1, left.stick + eng::Vector2{0, 80});

  const auto hit = input().raycast(left.action);
  EXPECT_EQ(hit.handler.get(), static_cast<eng::ui::IPointerHandler*>(comp<eng::ui::Button>("HUD/General/ActionBtn")));

  // The look pad takes the place the stick left, on the left half.
  const eng::Vector2 lookAt{200, 500};
  EXPECT_EQ(input().raycast(lookAt).handler.get(),
            static_cast<eng::ui::IPointerHandler*>(comp<eng::ui::LookPad>("Controls/LookArea")));
  EXPECT_NE(input().raycast({1100, 500}).handler.get(),
            static_cast<eng::ui::IPointerHandler*>(comp<eng::ui::LookPad>("Controls/LookArea")))
      << "and has left the right half";
}

}  // namespace
