// The on-screen languages' costs: reading the shipped catalogues at start-up, and looking a
// drawn text up (a label is looked up again only when its text or the language changes).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/locale/Localisation.h"

namespace {

std::string localeFolder() { return std::string(TIPTOE_SOURCE_DIR) + "/scenes/locale"; }

// Every catalogue of scenes/locale read and indexed, as the boot does once.
void BM_LoadShippedCatalogues(benchmark::State& state) {
  for (auto _ : state) {
    eng::World world;
    auto problems = eng::locale::Localisation::of(world).loadFolder(localeFolder());
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_LoadShippedCatalogues)->Unit(benchmark::kMillisecond);

// A drawn text looked up in Russian: a whole entry, one with numbers, one with none.
void BM_TranslateDrawnText(benchmark::State& state) {
  eng::World world;
  auto& l = eng::locale::Localisation::of(world);
  l.loadFolder(localeFolder());
  l.setLanguage("ru");
  const char* texts[] = {"Watch video <color=red>Ad</color> to get hint...", "Ads  2 / 5", "Adam"};
  const char* text = texts[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(l.translate(text));
  state.SetLabel(text);
}
BENCHMARK(BM_TranslateDrawnText)->DenseRange(0, 2);

}  // namespace
