// The HUD from the keyboard and the gamepad, through the window's input router: Escape and
// Start open the pause panel and close it again, and the panel frees the captured mouse.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/InputRouter.h"
#include "engine/platform/NullPlatform.h"
#include "engine/player/FirstPersonController.h"
#include "engine/ui/UiSystem.h"
#include "hud/PanelsScene.h"
#include "support/GameplayFixture.h"

namespace {

using eng::PlatformEvent;
using eng::PlatformEventType;

class HudKeys : public test::Gameplay {
 protected:
  void SetUp() override {
    eng::ui::UiSystem::of(world).setScreen({1280, 720, {}, 1});
    loadText(test::panelsScene());
    // The child, looking around: what a click in the 3D view captures the mouse for.
    world.createObject("Child")->addComponent<eng::FirstPersonController>();
    step(1);
    router = std::make_unique<eng::InputRouter>(world, &window);
  }
  // Feeds the events, then runs one frame as the game loop does.
  void frame(std::initializer_list<PlatformEvent> events) {
    for (const auto& e : events) router->handle(e);
    router->update(0.02f);
    step(1);
  }
  static PlatformEvent event(PlatformEventType t) {
    PlatformEvent e;
    e.type = t;
    return e;
  }
  static PlatformEvent key(PlatformEventType t, const char* name) {
    PlatformEvent e = event(t);
    e.key = name;
    return e;
  }
  static PlatformEvent click(PlatformEventType t) {
    PlatformEvent e = event(t);
    e.position = {900, 400};  // the 3D view, on the look pad
    return e;
  }
  static PlatformEvent pad(PlatformEventType t) {
    PlatformEvent e = event(t);
    e.padButton = eng::PadButton::Start;
    return e;
  }
  bool paused() { return active("HUD/PausePanel") && world.time().timeScale == 0; }

  eng::NullWindow window{eng::WindowSettings{}};
  std::unique_ptr<eng::InputRouter> router;
};

TEST_F(HudKeys, EscapeAndStartOpenThePausePanelAndCloseIt) {
  frame({click(PlatformEventType::MouseDown), click(PlatformEventType::MouseUp)});
  ASSERT_TRUE(window.mouseCaptured());
  frame({key(PlatformEventType::KeyDown, "Escape"), key(PlatformEventType::KeyUp, "Escape")});
  EXPECT_TRUE(paused());
  EXPECT_FALSE(window.mouseCaptured());
  frame({key(PlatformEventType::KeyDown, "Escape")});
  EXPECT_FALSE(paused()) << "the same key resumes";
  EXPECT_FALSE(active("HUD/PausePanel"));

  frame({key(PlatformEventType::KeyUp, "Escape")});  // the panel's last request for the pointer lapses
  frame({click(PlatformEventType::MouseDown), click(PlatformEventType::MouseUp)});
  ASSERT_TRUE(window.mouseCaptured());
  frame({pad(PlatformEventType::PadButtonDown), pad(PlatformEventType::PadButtonUp)});
  EXPECT_TRUE(paused());
  frame({});
  frame({});
  EXPECT_FALSE(window.mouseCaptured()) << "the panel asks for the pointer";
  frame({pad(PlatformEventType::PadButtonDown), pad(PlatformEventType::PadButtonUp)});
  EXPECT_FALSE(paused());
}

}  // namespace
