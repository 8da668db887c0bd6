// The HUD on every screen shape: from 4:3 to 21:9 and in portrait, with and without a notch,
// no two in-play controls overlap and every button lies inside the safe area, and with the
// direct SDK's bottom banner up, none lies under the banner; the crosshair stays at the
// screen's centre; the caption line and the warnings cover no control.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "sdk/direct/DirectAdSdk.h"
#include "support/CaseName.h"
#include "support/GameplayFixture.h"

namespace {

using eng::GameObject;
using eng::ui::Rect;

struct Shape {
  const char* what;
  int width, height;
  Rect safe;  // empty: the whole screen
};

const Shape kShapes[] = {
    {"4 to 3", 1024, 768, {}},
    {"16 to 9", 1280, 720, {}},
    {"phone with a notch", 2340, 1080, {110, 40, 2120, 1040}},
    {"21 to 9", 2560, 1080, {}},
    {"portrait", 720, 1280, {}},
    {"portrait phone with a notch", 1080, 2340, {0, 60, 1080, 2180}},
};

struct LayoutCase {
  std::string what;
  const char* scene;
  Shape shape;
  bool banner;  // the bottom banner is shown
};

std::vector<LayoutCase> layoutCases() {
  std::vector<LayoutCase> out;
  for (const char* scene : {"GamePlay", "Rules"})
    for (const Shape& s : kShapes)
      for (bool banner : {false, true})
        out.push_back({std::string(scene) + " " + s.what + (banner ? " with a banner" : ""), scene, s, banner});
  return out;
}

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

struct Control {
  std::string path;
  Rect rect;
};

class HudLayout : public test::Gameplay, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    const Shape& s = GetParam().shape;
    // A phone's density with the banner, so it is as tall as on a device.
    const float density = GetParam().banner ? 3.0f : 1.0f;
    eng::ui::UiSystem::of(world).setScreen({s.width, s.height, s.safe, density});
    const eng::ScreenState state{s.width, s.height, {s.safe.x, s.safe.y, s.safe.width, s.safe.height}, density};
    if (auto* info = world.service<eng::ScreenInfo>()) {
      info->set(state);
    } else {
      world.addService(std::make_unique<eng::ScreenInfo>(state));
    }
    load(GetParam().scene);
    step(1);
    if (GetParam().banner) showBottomBanner();
  }

  // The direct SDK's anchored adaptive banner at the bottom, loaded and drawn by the overlay.
  void showBottomBanner() {
    auto& sdk = sdk::direct::SimulatedDirectAdSdk::install(world);
    ASSERT_TRUE(sdk.initialize([] {}));
    seconds(1);
    auto view = sdk.createView(sdk::direct::kTestBannerUnitId, sdk.anchoredAdaptiveBanner(),
                               sdk::direct::AdPosition::Bottom);
    sdk.load(view);
    seconds(1);
    ASSERT_NE(QuarnAdOverlay::instanceIn(world), nullptr);
    ASSERT_EQ(QuarnAdOverlay::instanceIn(world)->directPanels().size(), 1u) << "the banner is on screen";
  }
  // The banner's rect on screen; empty without one.
  Rect bannerRect() {
    auto* overlay = QuarnAdOverlay::instanceIn(world);
    if (!GetParam().banner || !overlay || overlay->directPanels().empty()) return {};
    return overlay->directPanels().front()->getComponent<eng::ui::RectTransform>()->screenRect();
  }
  Rect safeRect() const { return eng::ui::UiSystem::of(const_cast<eng::World&>(world)).screen().safeRect(); }

  // The controls that take a tap or a drag under `root`, shown now. The look pad is left
  // out: it lies under the whole view by design, and the buttons sit on top of it.
  std::vector<Control> controls(GameObject& root) {
    std::vector<Control> out;
    walk(root, [&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      auto* sel = g.getComponent<eng::ui::Selectable>();
      auto* stick = g.getComponent<eng::ui::MoveStick>();
      if (!(sel && sel->acceptsInput()) && !stick) return;
      out.push_back({g.path(), g.getComponent<eng::ui::RectTransform>()->screenRect()});
    });
    return out;
  }
  // Shows every button of the in-play HUD at once: the action button and the punishment
  // buttons come and go, and none may land on another.
  void showEveryInPlayControl(GameObject& general) {
    walk(general, [](GameObject& g) {
      if (g.getComponent<eng::ui::Selectable>()) g.setActive(true);
    });
  }
  static void walk(GameObject& g, const std::function<void(GameObject&)>& f) {
    f(g);
    for (int i = 0; i < g.transform().childCount(); ++i) walk(g.transform().child(i)->gameObject(), f);
  }
  static bool overlap(const Rect& a, const Rect& b) {
    const float eps = 0.5f;  // pixels: touching edges are fine
    return a.x + a.width - eps > b.x && b.x + b.width - eps > a.x && a.y + a.height - eps > b.y &&
           b.y + b.height - eps > a.y;
  }
  ::testing::AssertionResult inside(const Control& c, const Rect& safe) {
    const float eps = 0.5f;
    const Rect& r = c.rect;
    if (r.x >= safe.x - eps && r.y >= safe.y - eps && r.x + r.width <= safe.x + safe.width + eps &&
        r.y + r.height <= safe.y + safe.height + eps)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.path << " (" << r.x << ", " << r.y << ", " << r.width << " x "
                                         << r.height << ") leaves the safe area (" << safe.x << ", " << safe.y
                                         << ", " << safe.width << " x " << safe.height << ")";
  }
};

TEST_P(HudLayout, InPlayControlsApartAndSafe) {
  showEveryInPlayControl(*obj("HUD/General"));
  std::vector<Control> all = controls(*obj("HUD/General"));
  for (const auto& c : controls(*obj("Controller:Controls"))) all.push_back(c);
  ASSERT_GE(all.size(), 7u) << "action, hint, four slots and the stick";
  const Rect banner = bannerRect();
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(inside(all[i], safeRect()));
    if (!banner.isEmpty()) {
      EXPECT_FALSE(overlap(all[i].rect, banner)) << all[i].path << " lies under the banner";
    }
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(overlap(all[i].rect, all[j].rect)) << all[i].path << " overlaps " << all[j].path;
  }
}

// The crosshair marks where the camera's forward ray goes: the screen's centre, though the
// HUD around it is fitted to the safe area and raised above a banner.
TEST_P(HudLayout, CrosshairAtTheScreenCentre) {
  const Rect r = obj("HUD/General/CrossHair")->getComponent<eng::ui::RectTransform>()->screenRect();
  const Shape& s = GetParam().shape;
  EXPECT_NEAR(r.x + r.width * 0.5f, s.width * 0.5f, 0.5f);
  EXPECT_NEAR(r.y + r.height * 0.5f, s.height * 0.5f, 0.5f);
}

TEST_P(HudLayout, PanelButtonsSafe) {
  GameObject& hud = *obj("HUD");
  for (int i = 0; i < hud.transform().childCount(); ++i) {
    GameObject& panel = hud.transform().child(i)->gameObject();
    if (panel.name() == "General") continue;
    panel.setActive(true);
    walk(panel, [](GameObject& g) { g.setActive(true); });
    for (const auto& c : controls(panel)) EXPECT_TRUE(inside(c, safeRect()));
    panel.setActive(false);
  }
}

// The caption line, the eye, the dog's ring and the Hurry clock are read while playing: none of them may sit on
// a control (the look pad aside, which they let taps through to) or on the objective.
TEST_P(HudLayout, WarningsCoverNoControl) {
  showEveryInPlayControl(*obj("HUD/General"));
  std::vector<Control> all = controls(*obj("HUD/General"));
  for (const auto& c : controls(*obj("Controller:Controls"))) all.push_back(c);
  for (const char* path :
       {"HUD/Alerts/Safe/Caption", "HUD/Alerts/Safe/Eye", "HUD/Alerts/Safe/DogRing", "HUD/General/HurryClock"}) {
    if (std::string_view(path) == "HUD/General/HurryClock" && std::string_view(GetParam().scene) == "Rules")
      continue;  // the rules level has no modes
    GameObject* g = obj(path);
    ASSERT_NE(g, nullptr);
    g->setActive(true);
    const Rect r = g->getComponent<eng::ui::RectTransform>()->screenRect();
    EXPECT_TRUE(inside({path, r}, safeRect()));
    for (const Control& c : all) EXPECT_FALSE(overlap(r, c.rect)) << path << " covers " << c.path;
    EXPECT_FALSE(overlap(r, obj("HUD/ObjectiveBar")->getComponent<eng::ui::RectTransform>()->screenRect()))
        << path << " covers the objective";
    const Rect banner = bannerRect();
    if (!banner.isEmpty()) {
      EXPECT_FALSE(overlap(r, banner)) << path << " lies under the banner";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayout, ::testing::ValuesIn(layoutCases()), test::NameFromWhat());

}  // namespace
