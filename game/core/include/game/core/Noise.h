// Noise: the child's loud doings, told to the house's ears (Hearing) without the doors,
// drawers, items and fixtures that make them depending on the parents who listen. Hearing
// fills the world's NoiseLinks when it wakes; with no Hearing in the scene, or outside the
// modes that hear, a noise goes nowhere.
#pragma once
#include <functional>

#include "engine/math/Vector3.h"
#include "game/core/WorldState.h"

namespace Tamsel {

enum class Noise { Sprint, Door, Drawer, ItemDropped, OvenDoor, KeypadBuzz };

struct NoiseLinks {
  std::function<void(Noise, eng::Vector3 where)> make;  // at a point on or near the floor
  std::function<void(Noise)> makeAtChild;                // where the child stands
  std::function<bool()> childInAHurry;                   // the sprint is held
};

namespace noise {

inline void make(Noise n, eng::Vector3 where) {
  if (NoiseLinks* l = WorldState<NoiseLinks>::ofCurrent(); l && l->make) l->make(n, where);
}
inline void makeAtChild(Noise n) {
  if (NoiseLinks* l = WorldState<NoiseLinks>::ofCurrent(); l && l->makeAtChild) l->makeAtChild(n);
}
// Doors and items handled in a hurry are loud.
inline bool childInAHurry() {
  NoiseLinks* l = WorldState<NoiseLinks>::ofCurrent();
  return l && l->childInAHurry && l->childInAHurry();
}

}  // namespace noise
}  // namespace Tamsel
