/*
 * Builds the basic shapes in code and stores meshes under names. The constructor passes each shape
 * to add, which works out the bounds and the flat-face flag before storing, as it does for meshes
 * that come from elsewhere. The builders send their triangles through addTriangle, which settles
 * the winding from an outward direction, so they may list corners in either order. The slab is cut
 * from the cube and relies on the order of the cube's faces.
 */
#include "engine/gfx/MeshLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng::gfx {

namespace {

// One flat face: centre, the directions of u and v across it (half sizes included), normal.
void addFace(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 un = u.normalized(), vn = v.normalized();
  // The corners run around the face, and -1 and 1 map to texture coordinates 0 and 1. A u of
  // (0.5,0,0) reaches from -0.5 to 0.5, since u and v are half sizes.
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (auto& c : corners)
    m.vertices.push_back({centre + u * c[0] + v * c[1], n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}, un, vn});
  // Both triangles share the diagonal from corner 0 to corner 2.
  addTriangle(m, base, base + 1, base + 2, n);
  addTriangle(m, base, base + 2, base + 3, n);
}

}  // namespace

// The three vertices must already be in the mesh, because their positions decide the order.
// outward need not have unit length.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
  // The world is left-handed: a face seen from outside runs counter-clockwise on screen when
  // (b - a) x (c - a) points away from the outward normal.
  const Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1): an outward of (0,0,-1) keeps the
  // order, (0,0,1) swaps b and c.
  if (dot(cross(pb - pa, pc - pa), outward) > 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

MeshLibrary& MeshLibrary::instance() {
  // Built with all its shapes on the first call; C++ runs this initialisation once even if threads
  // meet here.
  static MeshLibrary library;
  return library;
}

MeshLibrary::MeshLibrary() {
  add("cube", makeCube());
  add("plane", makePlane());
  add("slab", makeSlab());
  add("quad", makeQuad());
  add("sphere", makeSphere());
  add("cylinder", makeCylinder());
}

// Overwrites any bounds and flatFaces the caller set. A mesh without vertices gets a zero box at
// the origin.
int MeshLibrary::add(std::string_view name, MeshData mesh) {
  Bounds b{{0, 0, 0}, {0, 0, 0}};
  if (!mesh.vertices.empty()) {
    // Starting at the first vertex rather than at zero keeps the origin out of the box of a mesh
    // that lies away from it.
    b = {mesh.vertices[0].position, mesh.vertices[0].position};
    for (auto& v : mesh.vertices) {
      b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
      b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
  }
  mesh.bounds = b;
  // Stays true while the three normals of each triangle agree within the tolerance. The loop
  // condition ends the scan at the first that differ, and a mesh without triangles counts as flat.
  mesh.flatFaces = true;
  for (std::size_t i = 0; i + 2 < mesh.indices.size() && mesh.flatFaces; i += 3) {
    const Vector3 n = mesh.vertices[mesh.indices[i]].normal;
    for (std::size_t k = 1; k < 3; ++k)
      if (!approxEqual(mesh.vertices[mesh.indices[i + k]].normal, n, 1e-4f)) mesh.flatFaces = false;
  }
  return meshes_.put(name, std::move(mesh));
}

int MeshLibrary::find(std::string_view name) const { return meshes_.find(name); }

// Each face has its own four vertices, 24 in all with 36 indices, because a corner needs a
// different normal on each of its three faces.
MeshData MeshLibrary::makeCube() {
  MeshData m;
  const float h = 0.5f;
  // u runs to the right and v up as each face is seen from outside.
  addFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  addFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  addFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  addFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return m;
}

// Leaves 20 vertices and 30 indices. Only the six removed indices referred to the removed
// vertices, so the rest stay valid; this holds as long as makeCube adds the -Z face last.
MeshData MeshLibrary::makeSlab() {
  MeshData m = makeCube();
  // The -Z face is the last four corners and two triangles.
  m.vertices.resize(m.vertices.size() - 4);
  m.indices.resize(m.indices.size() - 6);
  return m;
}

MeshData MeshLibrary::makePlane() {
  MeshData m;
  addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  return m;
}

// Same orientation as the cube's -Z face, but lying at z = 0.
MeshData MeshLibrary::makeQuad() {
  MeshData m;
  addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return m;
}

MeshData MeshLibrary::makeSphere(int slices, int stacks) {
  MeshData m;
  for (int i = 0; i <= stacks; ++i) {
    const float theta = mathf::kPi * static_cast<float>(i) / static_cast<float>(stacks);
    // The column at j = slices repeats the positions of column 0 with texture u = 1 instead of 0,
    // so the texture does not run backwards across the seam.
    for (int j = 0; j <= slices; ++j) {
      const float phi = 2 * mathf::kPi * static_cast<float>(j) / static_cast<float>(slices);
      const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      // Depends on phi alone, so it stays a unit vector at the poles, where the ring shrinks to a
      // point.
      const Vector3 u{-std::sin(phi), 0, std::cos(phi)};
      m.vertices.push_back({n * 0.5f, n, {static_cast<float>(j) / static_cast<float>(slices), 1 - static_cast<float>(i) / static_cast<float>(stacks)},
                            u, cross(n, u).normalized()});
    }
  }
  const auto row = static_cast<std::uint32_t>(slices + 1);
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // With 8 slices a row has 9 vertices: i = 1, j = 2 gives a = 11, b = 12, c = 20, d = 21.
      const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
      const std::uint32_t b = a + 1, c = a + row, d = c + 1;
      const Vector3 out = (m.vertices[a].normal + m.vertices[d].normal).normalized();
      // On the top row a and b both sit at the pole, and on the bottom row c and d do, so the
      // triangle that would have no area is left out.
      if (i != 0) addTriangle(m, a, c, b, out);
      if (i != stacks - 1) addTriangle(m, b, c, d, out);
    }
  return m;
}

MeshData MeshLibrary::makeCylinder(int slices) {
  MeshData m;
  const float r = 0.5f, h = 0.5f;
  // Side: a ring of vertices at the bottom and top.
  for (int j = 0; j <= slices; ++j) {
    const float phi = 2 * mathf::kPi * static_cast<float>(j) / static_cast<float>(slices);
    const Vector3 n{std::cos(phi), 0, std::sin(phi)};
    const Vector3 u{-std::sin(phi), 0, std::cos(phi)};
    const float s = static_cast<float>(j) / static_cast<float>(slices);
    // Bottom vertices get even indices and top ones odd, which the index arithmetic of the side
    // relies on: j = 3 uses 6 to 9.
    m.vertices.push_back({{n.x * r, -h, n.z * r}, n, {s, 0}, u, {0, 1, 0}});
    m.vertices.push_back({{n.x * r, h, n.z * r}, n, {s, 1}, u, {0, 1, 0}});
  }
  for (int j = 0; j < slices; ++j) {
    const auto a = static_cast<std::uint32_t>(j * 2);
    const Vector3 out = (m.vertices[a].normal + m.vertices[a + 2].normal).normalized();
    addTriangle(m, a, a + 1, a + 2, out);
    addTriangle(m, a + 1, a + 3, a + 2, out);
  }
  // Caps: a fan around a centre vertex each.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? -h : h;
    const Vector3 n{0, side == 0 ? -1.0f : 1.0f, 0};
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    // The caps repeat the rim positions in vertices of their own, since their normals point along
    // Y and those of the side point outwards.
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, {1, 0, 0}, {0, 0, 1}});
    for (int j = 0; j <= slices; ++j) {
      const float phi = 2 * mathf::kPi * static_cast<float>(j) / static_cast<float>(slices);
      const float c = std::cos(phi), s = std::sin(phi);
      m.vertices.push_back({{c * r, y, s * r}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f}, {1, 0, 0}, {0, 0, 1}});
    }
    // The rim has slices + 1 vertices after the centre, so the last triangle ends on the repeated
    // first point and needs no wrap-around. Passing n lets one loop wind both caps.
    for (int j = 0; j < slices; ++j)
      addTriangle(m, centre, centre + 1 + static_cast<std::uint32_t>(j), centre + 2 + static_cast<std::uint32_t>(j), n);
  }
  return m;
}

}  // namespace eng::gfx
