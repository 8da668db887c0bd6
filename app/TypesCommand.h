// `tiptoe types`: prints the scene format's schema, every component type with its fields
// (type, default, range or names, help) and its scene-callable methods, from the one type
// registry the scene loader checks against.
//
//   tiptoe types [--json | --markdown]
//
// --markdown is the component reference in scenes/README.md (scripts/scene-reference writes
// it there; a test checks that it is current).
#pragma once

namespace tiptoe {

// Runs the subcommand; `argv[0]` is "types". Returns 0, or 2 for bad arguments.
int runTypesCommand(int argc, char** argv);

}  // namespace tiptoe
