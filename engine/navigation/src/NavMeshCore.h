// NavMeshCore: the Detour mesh and query behind a NavMesh, shared with the NavAgents that
// hold weak handles to it. Private to engine/navigation/src; Detour types stay in here.
#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshSettings.h"

namespace eng::detail {

struct DetourMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

// The polygons a path may cross, and the corners a straight path may turn at.
inline constexpr int kMaxPathPolygons = 2048;
// Open nodes of one A* search; enough for kMaxPathPolygons with room to explore.
inline constexpr int kSearchNodes = 8192;

// Every polygon we bake carries this flag; the query filter includes it.
inline constexpr unsigned short kWalkableFlag = 1;

// A Vector3 as the float[3] Detour reads and writes.
struct F3 {
  float v[3] = {0, 0, 0};
  F3() = default;
  explicit F3(Vector3 p) : v{p.x, p.y, p.z} {}
  operator const float*() const { return v; }  // NOLINT: passed straight to Detour
  operator float*() { return v; }              // NOLINT
  Vector3 vec() const { return {v[0], v[1], v[2]}; }
};

struct NavMeshCore {
  DetourMeshPtr mesh;
  DetourQueryPtr query;
  dtQueryFilter filter;
  NavMeshSettings settings;
  std::optional<std::uint64_t> builtFrom;  // NavMesh::inputHash of what `mesh` was baked from
  // Bumped whenever `mesh` is replaced, so holders of polygon refs know they are stale.
  std::uint32_t generation = 1;
  // Scratch for path queries; queries are single-threaded by contract.
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolygons);
  std::vector<float> straight = std::vector<float>(3 * kMaxPathPolygons);

  bool valid() const { return mesh != nullptr; }
  // Takes over `newMesh` (which must be initialised) and prepares the query for it.
  bool install(DetourMeshPtr newMesh, const NavMeshSettings& newSettings, std::optional<std::uint64_t> newBuiltFrom);
  void reset();
  // Polygon nearest to `p` within the query extents (0 if none), with the point on it.
  dtPolyRef nearest(Vector3 p, Vector3* onMesh) const;
};

}  // namespace eng::detail
