#include "engine/navigation/NavMeshInput.h"

#include <cmath>

namespace eng {

void NavMeshInput::addTriangles(std::span<const Vector3> triangleVertices,
                                std::span<const std::uint32_t> triangleIndices) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), triangleVertices.begin(), triangleVertices.end());
  indices.reserve(indices.size() + triangleIndices.size());
  for (std::uint32_t i : triangleIndices) indices.push_back(base + i);
}

namespace {

// Corner i of the unit box has x, y, z negative or positive by bits 0, 1, 2.
constexpr Vector3 corner(int i) {
  return {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
}

struct Face {
  int quad[4];  // corners in order around the face
  Vector3 normal;
};

constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
};

}  // namespace

void appendBoxTriangles(const NavBox& box, std::vector<Vector3>& vertices,
                        std::vector<std::uint32_t>& indices) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const Quaternion rotation = box.rotation.normalized();
  // A negative size would turn the box inside out; only its magnitude counts.
  const Vector3 size{std::fabs(box.size.x), std::fabs(box.size.y), std::fabs(box.size.z)};
  for (int i = 0; i < 8; ++i) vertices.push_back(box.center + rotation * scale(corner(i), size));
  for (const Face& face : kFaces) {
    const int* q = face.quad;
    // Wind each face so that cross(b - a, c - a) points out of the box. Rotation keeps the
    // winding, so deciding it on the unit box is enough.
    const bool outward = dot(cross(corner(q[1]) - corner(q[0]), corner(q[2]) - corner(q[0])), face.normal) > 0;
    const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    for (const auto& t : tris) {
      indices.push_back(base + static_cast<std::uint32_t>(t[0]));
      indices.push_back(base + static_cast<std::uint32_t>(outward ? t[1] : t[2]));
      indices.push_back(base + static_cast<std::uint32_t>(outward ? t[2] : t[1]));
    }
  }
}

}  // namespace eng
