// The byte layout NavMesh::save writes and NavMesh::load reads: a checked header, the bake
// settings, the Detour mesh parameters and each tile's Detour data as is.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "NavMeshCore.h"
#include "engine/core/Result.h"

namespace eng::detail {

struct LoadedMesh {
  DetourMeshPtr mesh;
  NavMeshSettings settings;
};

std::vector<std::uint8_t> writeNavMeshBlob(const dtNavMesh& mesh, const NavMeshSettings& settings);
Result<LoadedMesh> readNavMeshBlob(std::span<const std::uint8_t> bytes);

}  // namespace eng::detail
