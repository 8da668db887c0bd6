// Start-up cost of the generated meshes: reading meshes.json, every OBJ and the palette into
// the mesh library, as createGlRenderer does before the first frame (target: a few ms of the
// 300 ms cold start).
#include <benchmark/benchmark.h>

#include "engine/gfx/MeshAssets.h"

static void BM_LoadGeneratedMeshes(benchmark::State& state) {
  for (auto _ : state) {
    const eng::Status st = eng::gfx::loadMeshAssets(TIPTOE_ASSET_DIR);
    if (!st) state.SkipWithError(st.error().c_str());
  }
}
BENCHMARK(BM_LoadGeneratedMeshes)->Unit(benchmark::kMillisecond);
