// ButtonShortcut: a key taps its button only where a finger's tap would reach it.
#include "engine/ui/ButtonShortcut.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/CaseName.h"

namespace {

using eng::GameObject;

// One situation to test. `change` runs on the fixture's fresh button and panel before the key
// press, and `clicks` is how many clicks that one press must give.
struct ShortcutCase {
  const char* what;
  std::function<void(GameObject& button, GameObject& cover)> change;
  int clicks;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.what; }

// Serves both the TEST_P and the TEST_F below. The TEST_F must not call GetParam(), since it runs
// without a case.
class Shortcut : public test::UiFixture, public ::testing::WithParamInterface<ShortcutCase> {
 protected:
  // A button with the shortcut "Action", and after it a panel (hidden) over the same spot.
  Shortcut() {
    auto* root = canvas();
    button = box(root, "Use", {100, 100, 200, 200});
    button->addComponent<eng::ui::Image>();
    button->addComponent<eng::ui::Button>()->onClick.addListener([this] { ++clicks; });
    button->addComponent<eng::ui::ButtonShortcut>()->keys = {"Action", "1"};
    // At 1000 x 1000 the panel spans the whole test screen, the button's spot included. It starts
    // inactive, so a case that wants nothing on top has nothing to undo.
    cover = box(root, "Panel", {0, 0, 1000, 1000});
    cover->addComponent<eng::ui::Image>();
    cover->setActive(false);
  }
  // Runs one frame with the key down and one after its release, so that a second press() of the
  // same key counts as a new press.
  void press(const char* key) {
    eng::InputState::of(world).pressKey(key);
    world.runFrames(1, 0.02);
    eng::InputState::of(world).releaseKey(key);
    world.runFrames(1, 0.02);
  }

  GameObject* button = nullptr;
  GameObject* cover = nullptr;
  int clicks = 0;
};

TEST_P(Shortcut, AKeyTapsTheButtonOnlyWhileItIsShown) {
  const auto& c = GetParam();
  c.change(*button, *cover);
  press("E");  // bound to "Action"
  EXPECT_EQ(clicks, c.clicks) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shortcut,
    ::testing::Values(ShortcutCase{"shown", [](GameObject&, GameObject&) {}, 1},
                      ShortcutCase{"hidden", [](GameObject& b, GameObject&) { b.setActive(false); }, 0},
                      ShortcutCase{"not interactable",
                                   [](GameObject& b, GameObject&) { b.getComponent<eng::ui::Button>()->interactable = false; }, 0},
                      ShortcutCase{"under a panel", [](GameObject&, GameObject& p) { p.setActive(true); }, 0}),
    test::NameFromWhat());

TEST_F(Shortcut, EveryKeyListedWorksAndAHeldKeyTapsOnce) {
  press("1");
  auto& in = eng::InputState::of(world);
  in.pressKey("Pad South");
  // The key stays down for three frames but may add just one click: 1 from "1" and 1 from the pad
  // make 2.
  world.runFrames(3, 0.02);
  in.releaseKey("Pad South");
  world.runFrames(1, 0.02);
  EXPECT_EQ(clicks, 2);
  // With timeScale at 0 the frames still run, and the shortcut must still react in them.
  world.time().timeScale = 0;
  press("E");
  EXPECT_EQ(clicks, 3) << "works while the game is paused";
}

}  // namespace
