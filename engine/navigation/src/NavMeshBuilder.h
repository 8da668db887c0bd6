// Bakes NavMeshInput into a tiled Detour mesh with Recast. Called by NavMesh::build only.
#pragma once
#include "NavMeshCore.h"
#include "engine/core/Result.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"

namespace eng::detail {

Result<DetourMeshPtr> buildDetourMesh(const NavMeshInput& input, const NavMeshSettings& settings);

}  // namespace eng::detail
