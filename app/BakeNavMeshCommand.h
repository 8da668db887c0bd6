// `tiptoe bake-navmesh`: rebuilds a scene's navigation mesh from its static box colliders and
// writes it to the file its NavMeshSurface names (`bakedFile`, relative to the scene folder),
// so the game loads it instead of building it at every start. Run it (scripts/bake-navmesh)
// after changing a level's geometry; --check only compares, for scripts.
//
//   tiptoe bake-navmesh [--scene NAME|FILE] [--scene-dir DIR] [--check]
#pragma once

namespace tiptoe {

// Runs the subcommand; `argv[0]` is "bake-navmesh". Returns 0 when written (or current with
// --check), 1 when --check finds the baked file missing or different, 2 for bad arguments or
// a scene that does not load or has no surface with a baked file.
int runBakeNavMeshCommand(int argc, char** argv);

}  // namespace tiptoe
