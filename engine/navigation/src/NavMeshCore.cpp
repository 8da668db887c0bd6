/*
 * Keeps a Detour mesh and the query that searches it in step, replacing or dropping them as a
 * pair.
 */
#include "NavMeshCore.h"

#include <utility>

namespace eng::detail {

static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t), "NavAgent keeps polygon refs in 64 bits");

// The new query is made before any member changes, so a failure leaves the old mesh in use and
// frees newMesh with the parameter.
bool NavMeshCore::install(DetourMeshPtr newMesh, const NavMeshSettings& newSettings,
                          std::optional<std::uint64_t> newBuiltFrom) {
  DetourQueryPtr newQuery(dtAllocNavMeshQuery());
  if (!newQuery || dtStatusFailed(newQuery->init(newMesh.get(), kSearchNodes))) return false;
  // The old query goes first, as it points into the old mesh; reset() keeps the same order.
  query = std::move(newQuery);
  mesh = std::move(newMesh);
  settings = newSettings;
  builtFrom = newBuiltFrom;
  filter.setIncludeFlags(kWalkableFlag);
  filter.setExcludeFlags(0);
  ++generation;
  return true;
}

void NavMeshCore::reset() {
  query.reset();
  mesh.reset();
  settings = {};
  builtFrom.reset();
  ++generation;
}

dtPolyRef NavMeshCore::nearest(Vector3 p, Vector3* onMesh) const {
  if (!valid()) return 0;
  dtPolyRef ref = 0;
  F3 point;
  if (dtStatusFailed(query->findNearestPoly(F3(p), F3(settings.queryExtents), &filter, &ref, point))) {
    return 0;
  }
  // Left untouched when no polygon was found.
  if (ref != 0 && onMesh) *onMesh = point.vec();
  return ref;
}

}  // namespace eng::detail
