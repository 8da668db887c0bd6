// The house's timed ad break drawn over play: its 3-2-1 countdown keeps running during a
// punishment, and on every screen shape its digit covers none of the text on screen (the
// punishment line "Clean the floor its your punishment", the catch line naming the catcher, the
// objective, the buttons' labels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/InGameAd.h"
#include "support/CaseName.h"
#include "support/GameplayFixture.h"

namespace {

using eng::ui::Rect;

// One screen to run the test on. The fields are filled by position in the list at the end of the
// file, so their order matters.
struct ScreenCase {
  std::string what;
  int width, height;
  float density;
  Rect safe;  // empty: the whole screen
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds GetParam() to a fixture that already has its GoogleTest base through
// Gameplay.
class AdBreakLayout : public test::Gameplay, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    const ScreenCase& s = GetParam();
    // The screen is set before the level loads, so whatever reads its size during loading already
    // sees this case's values.
    eng::ui::UiSystem::of(world).setScreen({s.width, s.height, s.safe, s.density});
    // A safe width of 0 stands for the full screen: "phone" gets {0, 0, 2340, 1080}, while
    // "notched phone" keeps its own {100, 0, 2300, 1080}.
    const Rect safe = s.safe.width > 0 ? s.safe : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    const eng::ScreenState state{s.width, s.height, {safe.x, safe.y, safe.width, safe.height}, s.density};
    // An existing ScreenInfo is updated in place; one is added only when the world has none.
    if (auto* info = world.service<eng::ScreenInfo>()) info->set(state);
    else world.addService(std::make_unique<eng::ScreenInfo>(state));
    load("GamePlay");
  }

  Tamsel::GameManager* gm() { return Tamsel::GameManager::instacne.get(); }
  // True when the rectangles share more than half a pixel on both axes. With a spanning x 0 to 100
  // and b starting at 100, 99.5 > 100 fails, so they don't overlap.
  static bool overlap(const Rect& a, const Rect& b) {
    const float eps = 0.5f;  // pixels: touching edges are fine
    return a.x + a.width - eps > b.x && b.x + b.width - eps > a.x && a.y + a.height - eps > b.y &&
           b.y + b.height - eps > a.y;
  }
  // The walk starts at g itself, so root counts as being under root.
  static bool under(const eng::GameObject& g, const eng::GameObject& root) {
    for (const eng::Transform* t = &g.transform(); t; t = t->parent())
      if (&t->gameObject() == &root) return true;
    return false;
  }
  // The screen texts showing words now, but for those of the ad break itself.
  std::vector<std::string> textsUnder(const eng::GameObject& digit, const eng::GameObject& breaks) {
    const Rect d = digit.getComponent<eng::ui::RectTransform>()->screenRect();
    std::vector<std::string> out;
    std::vector<eng::ui::Text*> texts;
    world.findObjectsOfType(texts);
    for (eng::ui::Text* t : texts) {
      const eng::GameObject& g = t->gameObject();
      if (!g.activeInHierarchy() || under(g, breaks) || t->displayText().empty()) continue;
      auto* rt = g.getComponent<eng::ui::RectTransform>();
      const eng::ui::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
      // Texts with no RectTransform or canvas are skipped, as are those on world-space canvases,
      // which belong to the scene and not to the screen overlay.
      if (!canvas || canvas->worldSpace) continue;
      if (overlap(rt->screenRect(), d)) out.push_back(g.path() + " \"" + t->displayText() + "\"");
    }
    return out;
  }
};

TEST_P(AdBreakLayout, TheCountdownRunsThroughAPunishmentAndCoversNoText) {
  auto* breaks = world.findObjectOfType<InGameAd>();
  ASSERT_NE(breaks, nullptr);
  ASSERT_NE(breaks->timerAdCount.get(), nullptr);
  const eng::GameObject& digit = breaks->timerAdCount.get()->gameObject();
  seconds(58.5);  // caught just before the countdown: the punishment line is on screen
  gm()->Punishment();
  ASSERT_TRUE(gm()->isCleaning);
  int shown = 0;
  bool overPunishmentLine = false;
  // The loop ends when the ad panel opens; the 250-step cap ends it if the panel never does.
  for (int f = 0; f < 250 && !breaks->adBreakPanel.get()->activeInHierarchy(); ++f) {
    step(1);
    if (!digit.activeInHierarchy()) continue;
    ++shown;
    // One step with the line showing is enough, since the flag is never cleared.
    overPunishmentLine |= active("HUD/InstantDialogue");
    const auto covered = textsUnder(digit, breaks->gameObject());
    EXPECT_TRUE(covered.empty()) << "the digit \"" << digit.getComponent<eng::ui::Text>()->text << "\" covers "
                                 << ::testing::PrintToString(covered);
    // EXPECT_TRUE doesn't stop the test, so this keeps a lasting overlap from being reported again
    // on each step.
    if (!covered.empty()) break;
  }
  // Without this check and the next, a digit that never appeared would pass, as the loop would
  // have compared nothing.
  EXPECT_GT(shown, 0) << "the countdown runs during the punishment";
  EXPECT_TRUE(overPunishmentLine) << "the punishment line was up during the countdown";
}

// 2340 x 1080 is listed at densities 1 and 3, so a layout that depends on density is tested apart
// from one that depends on shape. Each name must be unique, because test names are made from them.
INSTANTIATE_TEST_SUITE_P(Screens, AdBreakLayout,
                         ::testing::Values(ScreenCase{"4 to 3", 1024, 768, 1, {}}, ScreenCase{"16 to 9", 1280, 720, 1, {}},
                                           ScreenCase{"phone", 2340, 1080, 1, {}},
                                           ScreenCase{"portrait", 720, 1280, 1, {}},
                                           ScreenCase{"full HD", 1920, 1080, 1.5f, {}},
                                           ScreenCase{"dense phone", 2340, 1080, 3, {}},
                                           ScreenCase{"notched phone", 2400, 1080, 3, {100, 0, 2300, 1080}},
                                           ScreenCase{"tablet", 2048, 1536, 2, {}},
                                           ScreenCase{"small", 800, 480, 1.5f, {}},
                                           ScreenCase{"tall portrait", 1080, 2340, 3, {}}),
                         test::NameFromWhat());

}  // namespace
