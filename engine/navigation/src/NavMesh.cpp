/*
 * Forwards baking, saving, loading and queries to a shared NavMeshCore, which holds the Detour
 * mesh, its query, the filter, the settings and the hash of the baked input. build and load both
 * make a complete mesh first and install it afterwards, so a failed bake or a malformed blob
 * returns before the core is touched. findPath and raycast first snap their start to the mesh with
 * nearest, then let Detour write into the core's buffers. These const methods therefore change
 * shared state, and calls on one core must not overlap.
 */
#include "engine/navigation/NavMesh.h"

#include <cfloat>
#include <string>
#include <utility>

#include "NavMeshBlob.h"
#include "NavMeshBuilder.h"
#include "NavMeshCore.h"

namespace eng {

// Starting at 1 gives a path with no corner or a single one the length 0. Corners (0,0,0),
// (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::NavMesh() : core_(std::make_shared<detail::NavMeshCore>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

Status NavMesh::build(const NavMeshInput& input, const NavMeshSettings& settings) {
  auto built = detail::buildDetourMesh(input, settings);
  if (!built) return built.status();
  // The defaulted move leaves the source without a core, so a moved-from NavMesh gets a new one
  // here before it is used again.
  if (!core_) core_ = std::make_shared<detail::NavMeshCore>();
  if (!core_->install(std::move(built->mesh), settings, built->inputHash)) {
    return Status::fail("navmesh build: cannot create the query");
  }
  return Status::ok();
}

Result<std::uint64_t> NavMesh::inputHash(const NavMeshInput& input, const NavMeshSettings& settings) {
  return detail::bakeInputHash(input, settings);
}

// Also empty for a valid mesh that was loaded from version 1 bytes, since those carry no hash.
std::optional<std::uint64_t> NavMesh::builtFrom() const {
  return isValid() ? core_->builtFrom : std::nullopt;
}

std::vector<std::uint8_t> NavMesh::save() const {
  if (!isValid()) return {};
  return detail::writeNavMeshBlob(*core_->mesh, core_->settings, core_->builtFrom);
}

Status NavMesh::load(std::span<const std::uint8_t> bytes) {
  auto loaded = detail::readNavMeshBlob(bytes);
  if (!loaded) return loaded.status();
  if (!core_) core_ = std::make_shared<detail::NavMeshCore>();
  if (!core_->install(std::move(loaded->mesh), loaded->settings, loaded->builtFrom)) {
    return Status::fail("navmesh load: cannot create the query");
  }
  return Status::ok();
}

void NavMesh::clear() {
  if (core_) core_->reset();
}

bool NavMesh::isValid() const { return core_ && core_->valid(); }

const NavMeshSettings& NavMesh::settings() const {
  // The method returns a reference, so the fallback needs an object that outlives the call.
  static const NavMeshSettings defaults;
  return core_ ? core_->settings : defaults;
}

NavMeshStats NavMesh::stats() const {
  NavMeshStats stats;
  if (!isValid()) return stats;
  const dtNavMesh& mesh = *core_->mesh;
  // getMaxTiles is the capacity of the tile table, not the number in use; a slot without a header
  // is empty and is skipped.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    ++stats.tiles;
    stats.polygons += tile->header->polyCount;
    stats.vertices += tile->header->vertCount;
  }
  return stats;
}

Result<NavPath> NavMesh::findPath(Vector3 from, Vector3 to) const {
  using R = Result<NavPath>;
  if (!isValid()) return R::fail("findPath: no navmesh");
  detail::NavMeshCore& core = *core_;
  Vector3 start, end;
  // A ref of 0 is Detour's null polygon. From here on the search uses the snapped point, not the
  // caller's.
  const dtPolyRef startRef = core.nearest(from, &start);
  if (!startRef) return R::fail("findPath: the start is not on the navmesh");
  const dtPolyRef endRef = core.nearest(to, &end);
  if (!endRef) return R::fail("findPath: the end is not on the navmesh");

  int polyCount = 0;
  const dtStatus status = core.query->findPath(startRef, endRef, detail::F3(start), detail::F3(end), &core.filter,
                                               core.polys.data(), &polyCount, detail::kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return R::fail("findPath: the search failed");
  NavPath path;
  // Detour also reports success when it cannot reach the end or runs out of room in the buffer.
  // The last polygon then differs from endRef, which is how a partial path is told from a full
  // one.
  path.partial = core.polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
  if (path.partial) {
    // Aim at the closest point of the last polygon reached instead of the unreachable end.
    detail::F3 closest;
    core.query->closestPointOnPoly(core.polys[static_cast<std::size_t>(polyCount - 1)], detail::F3(end), closest,
                                   nullptr);
    end = closest.vec();
  }
  int cornerCount = 0;
  // Pulls the polygon corridor tight into corner points. The two null arguments decline the flags
  // and polygon refs Detour could return for each corner.
  if (dtStatusFailed(core.query->findStraightPath(detail::F3(start), detail::F3(end), core.polys.data(), polyCount,
                                                  core.straight.data(), nullptr, nullptr, &cornerCount,
                                                  detail::kMaxPathPolygons))) {
    return R::fail("findPath: the corners could not be found");
  }
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    // Corners are packed as three floats each, so corner 2 starts at index 6.
    const float* c = &core.straight[3 * static_cast<std::size_t>(i)];
    path.corners.push_back({c[0], c[1], c[2]});
  }
  return path;
}

std::optional<Vector3> NavMesh::nearestPoint(Vector3 p) const {
  if (!isValid()) return std::nullopt;
  Vector3 onMesh;
  if (!core_->nearest(p, &onMesh)) return std::nullopt;
  return onMesh;
}

Result<NavRaycastHit> NavMesh::raycast(Vector3 from, Vector3 to) const {
  using R = Result<NavRaycastHit>;
  if (!isValid()) return R::fail("raycast: no navmesh");
  detail::NavMeshCore& core = *core_;
  Vector3 start;
  const dtPolyRef startRef = core.nearest(from, &start);
  if (!startRef) return R::fail("raycast: the start is not on the navmesh");
  float t = FLT_MAX;
  detail::F3 normal;
  int visited = 0;
  if (dtStatusFailed(core.query->raycast(startRef, detail::F3(start), detail::F3(to), &core.filter, &t, normal,
                                         core.polys.data(), &visited, detail::kMaxPathPolygons))) {
    return R::fail("raycast: the query failed");
  }
  NavRaycastHit hit;
  // Detour leaves FLT_MAX in t when the ray reaches its end, and otherwise the fraction travelled
  // before the wall. On a ray 8 long, t = 0.25 puts the hit 2 from the start.
  hit.hit = t <= 1.0f;
  hit.position = hit.hit ? lerp(start, to, t) : to;
  if (visited > 0) {
    // Put the point on the surface of the last polygon the ray crossed.
    float height = 0;
    detail::F3 at(hit.position);
    // The ray is followed in the xz plane, so the interpolated y need not lie on the floor. If the
    // polygon gives no height, that y is kept.
    if (dtStatusSucceed(core.query->getPolyHeight(core.polys[static_cast<std::size_t>(visited - 1)], at, &height))) {
      hit.position.y = height;
    }
  }
  hit.normal = hit.hit ? normal.vec() : Vector3{};
  // Measured from the snapped start, after the height was corrected, so it can differ from the
  // distance to the caller's `from`.
  hit.distance = distance(start, hit.position);
  return hit;
}

}  // namespace eng
