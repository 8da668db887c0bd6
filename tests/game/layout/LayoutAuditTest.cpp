// The layout audit: every canvas of every shipped scene (the splash, the main menu with each
// of its panels, the house's HUD with each of its panels) on each screen a player may hold,
// in each state the ads package can put its boxes in. Every active control (button, toggle,
// slider, input field, the move stick) must lie wholly on screen and inside the safe area, no
// ad box and no other widget may lie over it, and the text in it must fit its box and lie
// clear of the control's other parts (a label running under its switch). Each fault
// is one line naming the scene, the panel, the widget, the screen and the ad state.
//
// Scenes are loaded once each; the screen and the ads change under them, as on a device that
// rotates or gets an ad, and the layout follows at once (rects are computed when read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/driver/AdViews.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/TextFit.h"
#include "engine/locale/Localisation.h"
#include "engine/platform/ScreenInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/tasks/Task.h"
#include "sdk/direct/DirectAdSdk.h"
#include "sdk/mediation/SimulatedMediationSdk.h"
#include "support/CaseName.h"
#include "support/GameplayFixture.h"

namespace {

using eng::GameObject;
using eng::ui::Rect;

struct Device {
  const char* name;
  int width, height;
  float density;
  Rect safe;  // empty: the whole screen
};

const Device kDevices[] = {
    {"1280x720", 1280, 720, 1, {}},
    {"1920x1080", 1920, 1080, 1.5f, {}},
    {"2340x1080", 2340, 1080, 3, {}},
    {"2400x1080 notch", 2400, 1080, 3, {100, 0, 2300, 1080}},
    {"2048x1536 tablet", 2048, 1536, 2, {}},
    {"800x480", 800, 480, 1.5f, {}},
    {"1080x2340 portrait", 1080, 2340, 3, {}},
};

// What the ads package can have on screen besides a full-screen ad (which covers everything
// and has its own close control): the bottom banner of the direct SDK, the mediation MREC at
// the controller's anchor, the direct SDK's MREC in the top right corner, and the mediation
// banner (the path the country lookup picks in Russia) at the controller's anchor, alone as
// on the menu there or with the MREC.
enum class Ads { None, Banner, BannerAndMrec, BannerAndDirectMrec, MediationBanner, MediationBannerAndMrec };
const char* adsName(Ads a) {
  switch (a) {
    case Ads::None: return "no ad";
    case Ads::Banner: return "bottom banner";
    case Ads::BannerAndMrec: return "bottom banner and MREC";
    case Ads::BannerAndDirectMrec: return "bottom banner and direct MREC";
    case Ads::MediationBanner: return "mediation banner";
    case Ads::MediationBannerAndMrec: return "mediation banner and MREC";
  }
  return "";
}
const Ads kAdStates[] = {Ads::None,          Ads::Banner,          Ads::BannerAndMrec, Ads::BannerAndDirectMrec,
                         Ads::MediationBanner, Ads::MediationBannerAndMrec};

// A panel: the objects to switch on over the scene as loaded (each with its parents).
struct Panel {
  const char* name;
  std::vector<const char*> open;
  bool everyControl = false;  // also switch on every control under the first object
  bool base = false;          // stays open under the other panels (the in-play HUD)
  const char* objective = nullptr;  // a label checked with every task's objective of the level
};

struct SceneCase {
  const char* scene;
  std::vector<const char*> before;  // scenes loaded first, whose kept objects stay
  std::vector<Panel> panels;
  bool reload = false;  // loaded again for each screen and ad state (the splash moves on by itself)
};

const SceneCase kScenes[] = {
    {"Splash", {}, {{"splash", {}}, {"ad loading", {"Ads/LoadingCanvas/Panel"}}}, true},
    {"MainMenu",
     {"Splash"},
     {{"main page", {}},
      {"modes", {"Menu/ModeSelection"}},
      {"settings", {"Menu/Settings"}},
      {"privacy", {"Menu/Privacy"}},
      {"avatars", {"Menu/AvatarPicker"}},
      {"name", {"Menu/ProfileEditor"}},
      {"quit", {"Menu/Quit"}},
      {"rate us", {"Menu/RateUs"}},
      {"loading", {"Menu/Loading"}}}},
    {"GamePlay",
     {},
     {{"in play", {"HUD/General"}, true, true},
      {"messages", {"HUD/ObjectiveBar", "HUD/InstantDialogue", "HUD/Alerts/Safe/Caption"}, false, false, "HUD/ObjectiveBar/Text"},
      {"keypad", {"HUD/Keypad/Panel"}},
      // The prompt's two fullest forms (its 2x and custom buttons share a place, never shown together).
      {"prompt with a custom button", {"HUD/RandomTask/Panel/Done", "HUD/RandomTask/Panel/Custom"}},
      {"prompt with close and 2x", {"HUD/RandomTask/Panel/Done", "HUD/RandomTask/Panel/Cross",
                                    "HUD/RandomTask/Panel/Done2x"}},
      {"pause", {"HUD/PausePanel"}},
      {"caught", {"HUD/LosePanel"}},
      {"escaped", {"HUD/CompletePanel"}},
      {"ad break", {"AdBreaks/Panel"}},
      {"rating", {"RateUsPopup/BG/Panel"}},
      {"rating thanks", {"RateUsPopup/BG/ThankYou"}}}},
};

bool overlap(const Rect& a, const Rect& b) {
  const float eps = 0.5f;  // pixels: touching edges are fine
  return a.xMax() - eps > b.x && b.xMax() - eps > a.x && a.yMax() - eps > b.y && b.yMax() - eps > a.y;
}
bool inside(const Rect& r, const Rect& area) {
  const float eps = 0.5f;
  return r.x >= area.x - eps && r.y >= area.y - eps && r.xMax() <= area.xMax() + eps && r.yMax() <= area.yMax() + eps;
}
std::string str(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
  return s.str();
}
// Two letters in a row: a word, not a sign.
bool isWord(const std::string& s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(s[i])) && std::isalpha(static_cast<unsigned char>(s[i + 1]))) return true;
  return false;
}
bool isUnder(const GameObject& o, const GameObject& root) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}
void walk(GameObject& g, const std::function<void(GameObject&)>& f) {
  f(g);
  for (int i = 0; i < g.transform().childCount(); ++i) walk(g.transform().child(i)->gameObject(), f);
}

class LayoutAudit : public test::Gameplay {
 protected:
  static void SetUpTestSuite() {
    auto atlas = eng::gfx::FontAtlas::build();
    ASSERT_TRUE(atlas) << atlas.error();
    atlas_ = std::make_unique<eng::gfx::FontAtlas>(std::move(atlas.value()));
  }
  static void TearDownTestSuite() { atlas_.reset(); }


  void setDevice(const Device& d) {
    eng::ui::UiSystem::of(world).setScreen({d.width, d.height, d.safe, d.density});
    const eng::ScreenState state{d.width, d.height, {d.safe.x, d.safe.y, d.safe.width, d.safe.height}, d.density};
    if (auto* info = world.service<eng::ScreenInfo>()) info->set(state);
    else world.addService(std::make_unique<eng::ScreenInfo>(state));
  }

  // Takes every ad box down, then puts up the ones of `state`, as the package lays them out.
  // The package's own direct banner (the menu asks for one) is hidden too: the boxes of the
  // state are the ones put up here.
  void setAds(Ads state) {
    if (auto* direct = sdk::direct::SimulatedDirectAdSdk::find(world))
      for (const auto* view : direct->views()) direct->hide(view->id);
    ads::AdViews v;
    v.banner = state == Ads::Banner || state == Ads::BannerAndMrec || state == Ads::BannerAndDirectMrec;
    v.mrec = state == Ads::BannerAndMrec || state == Ads::MediationBannerAndMrec;
    v.directMrec = state == Ads::BannerAndDirectMrec;
    v.mediationBanner = state == Ads::MediationBanner || state == Ads::MediationBannerAndMrec;
    ASSERT_TRUE(ads::showAdViews(world, v)) << "the scene's ad controller";
    auto* med = sdk::mediation::SimulatedMediationSdk::find(world);
    // A full-screen ad (the splash's start-up app-open ad) covers every box until it closes;
    // the viewer watches it out, so the boxes of `state` are what is on screen.
    const std::size_t want = state == Ads::None ? 0 : state == Ads::Banner || state == Ads::MediationBanner ? 1 : 2;
    auto up = [&] {
      const auto boxes = adBoxes();
      const bool banner = std::any_of(boxes.begin(), boxes.end(), [](const auto& b) { return b.first == kMediationBanner; });
      return boxes.size() == want && banner == v.mediationBanner;
    };
    settle();
    for (int i = 0; i < 50 && !up(); ++i) {
      if (med && med->fullscreenOnScreen()) med->viewerWatchesToEnd();
      seconds(0.1);
    }
    ASSERT_TRUE(up()) << adsName(state) << ": the boxes are up";
  }
  // Lets the loads finish and the overlay draw what is up now.
  void settle() { seconds(1); }

  // The ad boxes on screen, named.
  std::vector<std::pair<std::string, Rect>> adBoxes() {
    std::vector<std::pair<std::string, Rect>> out;
    auto* overlay = QuarnAdOverlay::instanceIn(world);
    if (!overlay) return out;
    auto add = [&](const char* name, GameObject* o) {
      if (o && o->activeInHierarchy()) out.emplace_back(name, o->getComponent<eng::ui::RectTransform>()->screenRect());
    };
    add(kMediationBanner, overlay->bannerPanel());
    add("the MREC", overlay->mrecPanel());
    for (GameObject* d : overlay->directPanels()) add("a direct ad view", d);
    return out;
  }

  // The faults of the controls under `root` on the screen as it is now, one line each.
  void audit(GameObject& root, const std::string& where, std::vector<std::string>& faults) {
    const eng::ui::Screen& screen = eng::ui::UiSystem::of(world).screen();
    const Rect safe = screen.safeRect();
    const auto boxes = adBoxes();
    const auto* overlay = QuarnAdOverlay::instanceIn(world);
    const GameObject* overlayRoot = overlay ? &overlay->gameObject() : nullptr;
    walk(root, [&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      auto* sel = g.getComponent<eng::ui::Selectable>();
      const bool control = (sel && sel->acceptsInput()) || g.getComponent<eng::ui::MoveStick>();
      if (!control) return;
      const Rect r = g.getComponent<eng::ui::RectTransform>()->screenRect();
      const std::string at = where + " / " + g.path() + " " + str(r) + ": ";
      // Behind a panel that takes the whole screen (a modal page) it is not in play now; any
      // other graphic or ad box over part of it takes taps meant for it.
      std::string coveredBy;
      bool behindPage = false;
      for (float fy : {0.15f, 0.5f, 0.85f})
        for (float fx : {0.15f, 0.5f, 0.85f}) {
          const eng::Vector2 p{r.x + r.width * fx, r.y + r.height * fy};
          for (const eng::ui::UiHit& hit : eng::ui::UiSystem::of(world).input().raycastAll(p)) {
            const GameObject* top = hit.object.get();
            if (!top || isUnder(*top, g)) break;
            const bool ad = overlayRoot && isUnder(*top, *overlayRoot);
            const Rect tr = top->getComponent<eng::ui::RectTransform>()->screenRect();
            if (!ad && inside(safe, tr)) behindPage = true;
            else if (!ad && coveredBy.empty()) coveredBy = top->path() + " " + str(tr);
          }
        }
      if (behindPage) return;
      if (!inside(r, screen.fullRect())) faults.push_back(at + "off the screen");
      else if (!inside(r, safe)) faults.push_back(at + "outside the safe area " + str(safe));
      for (const auto& [name, box] : boxes) {
        if (overlap(r, box)) faults.push_back(at + "under " + name + " " + str(box));
      }
      if (!coveredBy.empty()) faults.push_back(at + "covered by " + coveredBy);
      auditTexts(g, where + " / ", faults);
      auditLabelsUnderParts(g, where + " / ", faults);
    });
  }
  // A control's label is not drawn under another part of the control (a switch, a mark): a
  // part drawn after it, in hierarchy order, may not lie over its letters.
  void auditLabelsUnderParts(GameObject& control, const std::string& at, std::vector<std::string>& faults) {
    std::vector<GameObject*> order;
    walk(control, [&](GameObject& o) {
      if (o.activeInHierarchy()) order.push_back(&o);
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
      auto* text = order[i]->getComponent<eng::ui::Text>();
      // A clear label (an icon's name for the driver) shows nothing to cover, and a sign ("X",
      // "?") is drawn with its icon on purpose: the labels checked are words, which a
      // translation makes longer.
      if (!text || !text->enabled() || text->color.a <= 0 || text->displayText().empty() || !isWord(text->text)) continue;
      auto* rt = order[i]->getComponent<eng::ui::RectTransform>();
      const Rect box = rt->screenRect();
      const float scale = rt->rect().height > 0 ? box.height / rt->rect().height : 1;
      const Rect letters = eng::gfx::fitText(*atlas_, *text, box, scale).bounds;
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        auto* part = order[j]->getComponent<eng::ui::Image>();
        if (!part || !part->enabled() || part->color.a <= 0 || isUnder(*order[j], *order[i])) continue;
        const Rect r = order[j]->getComponent<eng::ui::RectTransform>()->screenRect();
        if (r.width > 0 && r.height > 0 && overlap(letters, r))
          faults.push_back(at + order[i]->path() + ": its text \"" + text->displayText() + "\" runs under " +
                           order[j]->path() + " " + str(r));
      }
    }
  }
  // Every label under `root` fits its box: nothing clipped, nothing running over.
  void auditTexts(GameObject& root, const std::string& at, std::vector<std::string>& faults) {
    walk(root, [&](GameObject& t) {
      auto* text = t.getComponent<eng::ui::Text>();
      if (!t.activeInHierarchy() || !text || !text->enabled() || text->displayText().empty()) return;
      auto* rt = t.getComponent<eng::ui::RectTransform>();
      const Rect box = rt->screenRect();
      const float scale = rt->rect().height > 0 ? box.height / rt->rect().height : 1;
      const eng::gfx::TextFit fit = eng::gfx::fitText(*atlas_, *text, box, scale);
      if (!fit.fits)
        faults.push_back(at + t.path() + ": its text \"" + text->displayText() + "\" runs out of its box " + str(box) +
                         " to " + str(fit.bounds));
      // What it says must be readable: no ad box over its letters.
      for (const auto& [name, ad] : adBoxes()) {
        if (overlap(fit.bounds, ad))
          faults.push_back(at + t.path() + ": its text \"" + text->displayText() + "\" lies under " + name + " " + str(ad));
      }
    });
  }

  void auditScene(const SceneCase& sc) {
    auto loadAll = [&] {
      for (const char* s : sc.before) load(s);
      load(sc.scene);
    };
    loadAll();
    std::vector<std::string> faults;
    for (const Panel& p : sc.panels)
      for (const char* path : p.open) ASSERT_NE(obj(path), nullptr) << sc.scene << " has no " << path;
    for (const Device& d : kDevices) {
      setDevice(d);
      for (Ads a : kAdStates) {
        if (sc.reload) loadAll();
        setAds(a);
        for (const Panel& p : sc.panels) {
          const std::string where = std::string(sc.scene) + " / " + p.name + " / " + d.name + " @" +
                                    std::to_string(d.density).substr(0, 3) + " / " + adsName(a);
          std::vector<std::pair<GameObject*, bool>> switched;  // to put back as they were
          auto set = [&](GameObject& o, bool on) {
            if (o.activeSelf() == on) return;
            switched.emplace_back(&o, !on);
            o.setActive(on);
          };
          // One panel at a time: the others shut, this one open with its parents.
          for (const Panel& other : sc.panels)
            if (&other != &p && !other.base)
              for (const char* path : other.open) set(*obj(path), false);
          for (const char* path : p.open)
            for (eng::Transform* t = &obj(path)->transform(); t; t = t->parent()) set(t->gameObject(), true);
          if (p.everyControl)
            walk(*obj(p.open.front()), [&](GameObject& g) {
              if (g.getComponent<eng::ui::Selectable>()) set(g, true);
            });
          world.forEachObject([&](GameObject& o) {
            auto* c = o.getComponent<eng::ui::Canvas>();
            if (!c || !c->isRootCanvas() || c->worldSpace || isOverlay(o)) return;
            audit(o, where, faults);
            if (p.open.empty()) auditTexts(o, where + " / ", faults);
          });
          for (const char* path : p.open) auditTexts(*obj(path), where + " / ", faults);
          if (p.objective) {
            auto* label = comp<eng::ui::Text>(p.objective);
            const std::string was = label->text;
            world.forEachObject([&](GameObject& o) {
              if (auto* task = o.getComponent<Tamsel::Task>(); task && !task->task.empty()) {
                label->text = task->task;
                auditTexts(label->gameObject(), where + " / task " + std::to_string(task->taskNumber) + " / ", faults);
              }
            });
            label->text = was;
          }
          for (auto it = switched.rbegin(); it != switched.rend(); ++it) it->first->setActive(it->second);
        }
      }
    }
    std::string all;
    std::set<std::string> seen;  // a label is checked with its control and with its panel
    std::size_t count = 0;
    for (const auto& f : faults)
      if (seen.insert(f).second) {
        all += f + "\n";
        ++count;
      }
    faults.resize(count);
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all;
  }
  bool isOverlay(const GameObject& o) const {
    const auto* overlay = QuarnAdOverlay::instanceIn(world);
    return overlay && isUnder(o, overlay->gameObject());
  }

  static constexpr const char* kMediationBanner = "the mediation banner";
  static inline std::unique_ptr<eng::gfx::FontAtlas> atlas_;
};

// Every screen in every shipped language: German and Russian run long, Japanese breaks
// lines between characters.
const char* const kLanguages[] = {"en", "ru", "de", "es", "pt_BR", "fr", "tr", "ja"};

class LayoutAuditIn : public LayoutAudit, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LayoutAudit::SetUp();
    ASSERT_TRUE(eng::locale::Localisation::of(world).setLanguage(GetParam())) << "no catalogue for " << GetParam();
  }
};

TEST_P(LayoutAuditIn, Splash) { auditScene(kScenes[0]); }
TEST_P(LayoutAuditIn, MainMenu) { auditScene(kScenes[1]); }
TEST_P(LayoutAuditIn, HouseHud) { auditScene(kScenes[2]); }

INSTANTIATE_TEST_SUITE_P(Languages, LayoutAuditIn, testing::ValuesIn(kLanguages),
                         [](const auto& c) { return test::caseName(c.param); });

}  // namespace
