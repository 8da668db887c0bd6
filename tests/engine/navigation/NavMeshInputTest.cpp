/*
 * Checks the triangles handed to the mesh build: boxes must be closed and wound outward, and added
 * triangle lists must keep pointing at their own vertices.
 */
#include "engine/navigation/NavMeshInput.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Every face of a box must wind outward, or its top never becomes floor and Recast sees the
// box inside out.
TEST(NavMeshInputTest, BoxTrianglesFaceOutwardForAnyRotationAndSign) {
  const NavBox boxes[] = {
      {{1, 2, 3}, {2, 0.5f, 4}, {}, true},
      {{-4, 0, 1}, {1, 3, 2}, Quaternion::euler(30, 45, 10), true},
      {{0, 0, 0}, {-2, 1, -1}, Quaternion::euler(0, 90, 0), true},  // negative size: magnitude counts
  };
  for (const NavBox& box : boxes) {
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> indices;
    appendBoxTriangles(box, verts, indices);
    // The 8 corners are shared by 6 faces of two triangles each, hence 36 indices.
    ASSERT_EQ(verts.size(), 8u);
    ASSERT_EQ(indices.size(), 36u);
    int upward = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      const Vector3 a = verts[indices[t]], b = verts[indices[t + 1]], c = verts[indices[t + 2]];
      const Vector3 n = cross(b - a, c - a);
      // From the box centre to the triangle's middle. In a convex box this points outward, so a
      // positive dot product with the normal proves the winding.
      const Vector3 out = (a + b + c) / 3.0f - box.center;
      EXPECT_GT(dot(n, out), 0) << "triangle " << t / 3 << " faces inward";
      if (n.normalized().y > 0.99f) ++upward;
    }
    if (box.rotation == Quaternion{}) {
      EXPECT_EQ(upward, 2) << "an axis-aligned box has a two-triangle top";
    }
  }
}

TEST(NavMeshInputTest, AddTrianglesOffsetsIndicesPastExistingVertices) {
  NavMeshInput input;
  const Vector3 tri[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const std::uint32_t idx[] = {0, 1, 2};
  input.addTriangles(tri, idx);
  input.addTriangles(tri, idx);
  EXPECT_EQ(input.vertices.size(), 6u);
  // The second list's 0, 1, 2 become 3, 4, 5, because three vertices were already there.
  EXPECT_EQ(input.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace eng
