// The byte layout NavMesh::save writes and NavMesh::load reads: a checked header, the bake
// settings, the input hash (version 2), the Detour mesh parameters and each tile's Detour
// data as is.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "NavMeshCore.h"
#include "engine/core/Result.h"

namespace eng::detail {

struct LoadedMesh {
  DetourMeshPtr mesh;
  NavMeshSettings settings;
  std::optional<std::uint64_t> builtFrom;  // none in version 1 bytes
};

// Version 2 bytes; version 1 (the same without the hash) when `builtFrom` is unknown, so that
// saving a loaded mesh gives back its bytes.
std::vector<std::uint8_t> writeNavMeshBlob(const dtNavMesh& mesh, const NavMeshSettings& settings,
                                           std::optional<std::uint64_t> builtFrom);
Result<LoadedMesh> readNavMeshBlob(std::span<const std::uint8_t> bytes);

}  // namespace eng::detail
