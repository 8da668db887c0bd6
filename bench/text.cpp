// The UI text stack's costs, without a GL context:
//
//   BM_FontChainOpen     building the font atlas as the renderer does at start-up: the UI face
//                        opened (the fallbacks wait for a character that needs them). Counter
//                        atlas_mb: what the empty atlas holds.
//   BM_MenuTextFirstDraw the main menu's labels shaped and rasterised into a fresh atlas: what
//                        the first frame adds to the start-up. Counters glyphs, atlas_mb.
//   BM_NameFirstDraw     a player name in Japanese and emoji into an atlas that has only drawn
//                        Latin before: the CJK and emoji fonts opened on first use, its glyphs
//                        rasterised.
//   BM_LabelShape        one label shaped again, as every frame does (the shaping is cached).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "engine/gfx/FontAtlas.h"

namespace {

const char* const kMenu[] = {"Tiptoe", "Sneak through the house. Don't get caught.", "Play", "Privacy", "Settings",
                             "Quit", "Rate us", "Adam", "Your name", "Save", "Test Ad"};

eng::gfx::FontAtlas atlas() {
  auto a = eng::gfx::FontAtlas::build();
  if (!a) throw std::runtime_error(a.error());
  return std::move(a.value());
}

double mb(const eng::gfx::FontAtlas& a) { return static_cast<double>(a.stats().bytes) / (1024.0 * 1024.0); }

void BM_FontChainOpen(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    auto a = atlas();
    bytes = mb(a);
    benchmark::DoNotOptimize(a.size());
  }
  state.counters["atlas_mb"] = bytes;
}
BENCHMARK(BM_FontChainOpen)->Unit(benchmark::kMillisecond);

void BM_MenuTextFirstDraw(benchmark::State& state) {
  std::vector<eng::gfx::ShapedGlyph> out;
  int glyphs = 0;
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = atlas();
    state.ResumeTiming();
    for (const char* s : kMenu)
      for (bool bold : {false, true}) {
        out.clear();
        a.shape(s, bold, out);
      }
    glyphs = a.stats().glyphs;
    bytes = mb(a);
  }
  state.counters["glyphs"] = glyphs;
  state.counters["atlas_mb"] = bytes;
}
BENCHMARK(BM_MenuTextFirstDraw)->Unit(benchmark::kMillisecond);

void BM_NameFirstDraw(benchmark::State& state) {
  std::vector<eng::gfx::ShapedGlyph> out;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = atlas();
    a.shape("Adam", false, out);
    state.ResumeTiming();
    out.clear();
    a.shape("さくら花子🌸", false, out);
  }
}
BENCHMARK(BM_NameFirstDraw)->Unit(benchmark::kMillisecond);

void BM_LabelShape(benchmark::State& state) {
  auto a = atlas();
  std::vector<eng::gfx::ShapedGlyph> out;
  a.shape(kMenu[1], false, out);
  for (auto _ : state) {
    out.clear();
    a.shape(kMenu[1], false, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LabelShape)->Unit(benchmark::kMicrosecond);

}  // namespace
