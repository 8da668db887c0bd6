// NavMeshInput: the static geometry a navigation mesh is baked from, as triangles and boxes.
// Filled by level tools and the scene loader, read by NavMesh::build.
// Every surface is both a possible floor (if flat enough and with head room) and an obstacle.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

// A solid box. Axis-aligned with the identity rotation; otherwise rotated about its centre.
struct NavBox {
  Vector3 center;               // metres, world space
  Vector3 size{1, 1, 1};        // metres, full extents along the box's own axes (sign ignored)
  Quaternion rotation;          // orientation in the world
  bool walkable = true;         // false: an obstacle only, its top is never a floor
};

struct NavMeshInput {
  // Triangle soup in world space. Each triple of indices is one triangle, wound so that
  // cross(b - a, c - a) points out of the solid (up for a floor); faces pointing down
  // never become floor.
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<NavBox> boxes;

  // Appends triangles, offsetting `triangleIndices` past the vertices already present.
  void addTriangles(std::span<const Vector3> triangleVertices,
                    std::span<const std::uint32_t> triangleIndices);
  void addBox(const NavBox& box) { boxes.push_back(box); }
  void addBox(Vector3 center, Vector3 size, Quaternion rotation = {}) {
    boxes.push_back({center, size, rotation, true});
  }
  bool empty() const { return indices.empty() && boxes.empty(); }
};

// Appends the 12 outward-facing triangles of `box` (8 vertices, 36 indices).
void appendBoxTriangles(const NavBox& box, std::vector<Vector3>& vertices,
                        std::vector<std::uint32_t>& indices);

}  // namespace eng
