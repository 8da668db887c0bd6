// `tiptoe bake-lighting`: bakes the light on a scene's floors per vertex, the ambient occlusion
// of its static boxes and the light of its baked lamps with their shadows
// (engine/gfx/BakedLighting.h), into the file its BakedLighting component names, so the game
// loads it at start. Run it (scripts/bake-lighting) after moving walls, furniture or lamps; the suite
// fails while the file is stale.
//   tiptoe bake-lighting [--scene NAME|FILE] [--scene-dir DIR] [--check]
#pragma once

namespace tiptoe {

// Runs the subcommand; `argv[0]` is "bake-lighting". Returns 0 when written (or current with
// --check), 1 when --check finds the file missing or stale, 2 for a bad command line or scene.
int runBakeLightingCommand(int argc, char** argv);

}  // namespace tiptoe
