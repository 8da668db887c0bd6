// Small walkable scenes shared by the navigation tests, in metres.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/navigation/NavMeshInput.h"

namespace navtest {

// A 10 x 10 m floor (top at y = 0) cut in two by a wall along x = 0 that is 0.2 m thick and
// 2.5 m tall, with a 1 m door gap for z in [2, 3].
struct DoorRoom {
  static constexpr float kDoorMinZ = 2.0f;
  static constexpr float kDoorMaxZ = 3.0f;
  static constexpr float kWallHalfThickness = 0.1f;

  eng::NavBox floor{{0, -0.1f, 0}, {10, 0.2f, 10}, {}, true};
  eng::NavBox wallSouth{{0, 1.25f, -1.5f}, {0.2f, 2.5f, 7}, {}, true};  // z in [-5, 2]
  eng::NavBox wallNorth{{0, 1.25f, 4}, {0.2f, 2.5f, 2}, {}, true};      // z in [3, 5]

  eng::NavMeshInput input(bool doorOpen = true) const {
    eng::NavMeshInput in;
    in.addBox(floor);
    in.addBox(wallSouth);
    in.addBox(wallNorth);
    if (!doorOpen) in.addBox({0, 1.25f, 2.5f}, {0.2f, 2.5f, 1.0f});
    return in;
  }
};

// Horizontal distance from `p` to the footprint of an axis-aligned box (0 inside it).
inline float footprintDistance(eng::Vector3 p, const eng::NavBox& box) {
  const float dx = std::max(0.0f, std::fabs(p.x - box.center.x) - box.size.x / 2);
  const float dz = std::max(0.0f, std::fabs(p.z - box.center.z) - box.size.z / 2);
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace navtest
