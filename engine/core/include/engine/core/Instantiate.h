// instantiate: copies an object and its children, with every registered field of every
// component (menus build lists from a template: an avatar grid, a row per item).
//
// References inside the copied tree are redirected to the matching copies, so a template's
// button that points at its own frame points at the copy's frame; references to anything
// outside the tree are kept. Run-time listeners of events are not copied (scene-wired ones
// are). The copy is built inactive and activated at the end when the original is active, so
// its Awake and OnEnable see every field set.
#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace eng {

// The copy, named `name` (the original's name when empty), under `parent` (a root when null).
GameObject* instantiate(const GameObject& original, GameObject* parent, std::string name = {});

}  // namespace eng
