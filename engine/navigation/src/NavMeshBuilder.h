// Bakes NavMeshInput into a tiled Detour mesh with Recast. Called by NavMesh only.
#pragma once
#include <cstdint>

#include "NavMeshCore.h"
#include "engine/core/Result.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"

namespace eng::detail {

struct BakedMesh {
  DetourMeshPtr mesh;
  std::uint64_t inputHash = 0;  // bakeInputHash of what it was baked from
};

Result<BakedMesh> buildDetourMesh(const NavMeshInput& input, const NavMeshSettings& settings);
// The fingerprint NavMesh::inputHash documents; fails on input or settings the bake refuses.
Result<std::uint64_t> bakeInputHash(const NavMeshInput& input, const NavMeshSettings& settings);

}  // namespace eng::detail
