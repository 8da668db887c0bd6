// NavMesh: the walkable surface of a level, baked from static geometry and queried for paths.
// Tools build it and save() the bytes into scene data; the game load()s them and asks for
// paths, or hands it to NavAgents. An empty mesh is the null backend: every query misses.
// Not thread-safe: queries share one search state, so call it from the main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"

namespace eng {

namespace detail {
struct NavMeshCore;
}

// A path over the mesh as its turning points (a straight-line path through the polygons).
struct NavPath {
  std::vector<Vector3> corners;  // metres; first the snapped start, last the snapped end
  bool partial = false;          // the end is unreachable: the path stops as close as it gets
  float length() const;          // metres along the corners
};

struct NavRaycastHit {
  bool hit = false;     // an edge of the walkable area lies between the two points
  Vector3 position;     // where the ray left the walkable area, or the end point if it did not
  Vector3 normal;       // horizontal normal of the edge that was hit; zero without a hit
  float distance = 0;   // metres from the snapped start to `position`
};

struct NavMeshStats {
  int tiles = 0;
  int polygons = 0;
  int vertices = 0;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Bakes the mesh from `input`. On failure the previous mesh (if any) is kept and the
  // status says what was wrong: bad indices or values, bad settings, nothing walkable.
  // Agents on this mesh re-plan on their next update after a successful build or load.
  Status build(const NavMeshInput& input, const NavMeshSettings& settings = {});

  // A fingerprint of what build() bakes from: the geometry as the bake reads it (each
  // triangle's corners, boxes already turned into triangles, and whether it may be floor) and
  // the settings the mesh is baked and queried with (not buildThreads). The same bits give the
  // same fingerprint on every machine; a baked mesh records it, and a baked file is stale
  // when its level's fingerprint no longer matches. Fails on input build() would refuse.
  static Result<std::uint64_t> inputHash(const NavMeshInput& input, const NavMeshSettings& settings = {});
  // inputHash of what the current mesh was built from: set by build() and kept through
  // save() and load(); none when !isValid() or for bytes saved before it was recorded.
  std::optional<std::uint64_t> builtFrom() const;

  // The baked mesh with its settings and builtFrom, for storing in scene data; empty when
  // !isValid(). The bytes are in this machine's byte order (little-endian on every target
  // we ship).
  std::vector<std::uint8_t> save() const;
  // Replaces the mesh with bytes from save(), this version's or the one before (without
  // builtFrom). Truncated, corrupted or foreign bytes fail and leave the current mesh as it was.
  Status load(std::span<const std::uint8_t> bytes);
  void clear();

  bool isValid() const;
  // The settings the current mesh was baked with (defaults when none is loaded).
  const NavMeshSettings& settings() const;
  NavMeshStats stats() const;

  // Path from `from` to `to`, both snapped onto the mesh within settings().queryExtents.
  // Fails when either end is off the mesh. An end in another, unconnected part of the mesh
  // gives a partial path to the closest reachable point.
  Result<NavPath> findPath(Vector3 from, Vector3 to) const;
  // The closest point of the mesh within settings().queryExtents of `p`.
  std::optional<Vector3> nearestPoint(Vector3 p) const;
  // Walks a straight line over the mesh from `from` (snapped) towards `to`, as seen from
  // above, and reports the first edge of the walkable area it crosses: a cheap "can I walk
  // straight there" test. Fails when `from` is off the mesh.
  Result<NavRaycastHit> raycast(Vector3 from, Vector3 to) const;

 private:
  friend class NavAgent;
  std::shared_ptr<detail::NavMeshCore> core_;
};

}  // namespace eng
