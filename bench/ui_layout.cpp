// UI layout costs: reading every widget's screen rect once, as the UI renderer and the hit
// tests do each frame, on a HUD-like tree (a page of 40 buttons with a label each, under a
// screen-space canvas), with the page keeping clear of the ad boxes (AvoidCovers) and with
// none up. Rects are computed when read, so this is the whole layout's cost. Reported per rect.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/boot/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/AvoidCovers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

namespace {

void BM_HudRects(benchmark::State& state) {
  static const bool registered = [] {
    eng::registerEngineTypes(eng::TypeRegistry::instance());
    return true;
  }();
  (void)registered;
  eng::World world;
  auto& ui = eng::ui::UiSystem::of(world);
  ui.setScreen({2340, 1080, {}, 3});
  auto* root = world.createObject("HUD");
  auto* canvas = root->addComponent<eng::ui::Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->screenMatchMode = eng::ui::CanvasMatchMode::Expand;
  root->addComponent<eng::ui::RectTransform>();
  auto* page = world.createObject("General", root);
  page->addComponent<eng::ui::RectTransform>()->stretch();
  page->addComponent<eng::ui::SafeArea>();
  page->addComponent<eng::ui::AvoidCovers>()->minSize = {1200, 400};
  std::vector<eng::ui::RectTransform*> rects;
  for (int i = 0; i < 40; ++i) {
    auto* b = world.createObject("Button", page);
    auto* r = b->addComponent<eng::ui::RectTransform>();
    r->anchorMin = r->anchorMax = {static_cast<float>(i % 8) / 8, static_cast<float>(i / 8) / 5};
    r->sizeDelta = {90, 90};
    auto* label = world.createObject("Label", b)->addComponent<eng::ui::RectTransform>();
    label->stretch();
    rects.push_back(r);
    rects.push_back(label);
  }
  if (state.range(0)) {
    ui.setBottomCover(216);                               // a 72-unit banner at density 3
    ui.setCovers({{0, 0, 2340, 216}, {0, 330, 900, 750}});  // the banner and a top-left MREC
  }
  for (auto _ : state)
    for (auto* r : rects) benchmark::DoNotOptimize(r->screenRect());
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rects.size()));
  state.counters["ns_per_rect"] = benchmark::Counter(static_cast<double>(state.iterations()) * rects.size(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HudRects)->ArgName("ads")->Arg(0)->Arg(1);

}  // namespace
