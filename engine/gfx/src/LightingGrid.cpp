#include "engine/gfx/LightingGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/gfx/MeshLibrary.h"

namespace eng::gfx {

namespace {

// The unit cube's faces: +x, -x, +y, -y, +z, -z, each with its normal axis and sign and the
// axes u and v run along (as the uncut cube lays out its texture coordinates).
struct Face {
  int axis;
  float sign;
  int u, v;
  Vector3 centre, uHalf, vHalf, normal;
};
const Face kFaces[6] = {
    {0, 1, 2, 1, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0}},
    {0, -1, 2, 1, {-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0}},
    {1, 1, 0, 2, {0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0}},
    {1, -1, 0, 2, {0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0}},
    {2, 1, 0, 1, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}},
    {2, -1, 0, 1, {0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}},
};
constexpr int kPlaneFace = 2;  // the plane is the cube's +y face moved to the centre
constexpr int kSlabOpenFace = 5;  // the slab is the cube without its -z face

// One face as a cu x cv grid. Corners, uv and the texture axes match the uncut face, so
// textures and winding come out the same.
void addGridFace(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 n, int cu, int cv) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 un = u.normalized(), vn = v.normalized();
  for (int j = 0; j <= cv; ++j)
    for (int i = 0; i <= cu; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(cu), t = static_cast<float>(j) / static_cast<float>(cv);
      MeshVertex vert{};
      vert.position = centre + u * (2 * s - 1) + v * (2 * t - 1);
      vert.normal = n;
      vert.uv = {s, t};
      vert.uAxis = un;
      vert.vAxis = vn;
      m.vertices.push_back(vert);
    }
  const auto row = static_cast<std::uint32_t>(cu + 1);
  for (int j = 0; j < cv; ++j)
    for (int i = 0; i < cu; ++i) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      addTriangle(m, a, a + 1, a + row + 1, n);
      addTriangle(m, a, a + row + 1, a + row, n);
    }
}

}  // namespace

void appendBoxGrid(MeshData& m, bool slab, const int cu[6], const int cv[6]) {
  for (int f = 0; f < 6; ++f) {
    if (slab && f == kSlabOpenFace) continue;
    const Face& face = kFaces[f];
    addGridFace(m, face.centre, face.uHalf, face.vHalf, face.normal, cu[f], cv[f]);
  }
}

float boxFaceMetres(const Matrix4& model, int face, bool alongV) {
  const Face& f = kFaces[face];
  const int axis = alongV ? f.v : f.u;
  const Vector3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  return model.transformVector(unit[axis]).length();
}

namespace {

int cellsAlong(float metres, float cell) {
  const float n = std::ceil(metres / cell - 1e-3f);
  if (!(n >= 1)) return 1;  // also a NaN from a degenerate transform
  return n >= static_cast<float>(LightingGrid::kMaxCells) ? LightingGrid::kMaxCells : static_cast<int>(n);
}

}  // namespace

int LightingGrid::meshFor(int mesh, const Matrix4& model, float cellMetres, std::span<const LightReach> lights) {
  if (cellMetres <= 0 || lights.empty()) return mesh;
  const MeshLibrary& lib = MeshLibrary::instance();
  if (cube_ == -2) {
    cube_ = lib.find("cube");
    slab_ = lib.find("slab");
    plane_ = lib.find("plane");
  }
  const bool slab = mesh == slab_;
  const bool cube = mesh == cube_ || slab;
  if (!cube && mesh != plane_) return mesh;

  const Vector3 axes[3] = {model.transformVector({1, 0, 0}), model.transformVector({0, 1, 0}), model.transformVector({0, 0, 1})};
  // World normals: the cofactor columns (the inverse transpose up to scale), signed by the
  // determinant so mirrored boxes still face out.
  const Vector3 cof[3] = {cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1])};
  const float det = dot(axes[0], cof[0]) < 0 ? -1.0f : 1.0f;
  const Vector3 origin = model.translation();

  int cu[6] = {1, 1, 1, 1, 1, 1}, cv[6] = {1, 1, 1, 1, 1, 1};
  std::uint64_t key = (cube ? 1ull << 63 : 0) | (slab ? 1ull << 62 : 0);
  bool anyCut = false;
  for (int f = 0; f < 6; ++f) {
    if ((!cube && f != kPlaneFace) || (slab && f == kSlabOpenFace)) continue;
    const Face& face = kFaces[f];
    const Vector3 n = (cof[face.axis] * (face.sign * det)).normalized();
    const Vector3 c = cube ? origin + axes[face.axis] * (0.5f * face.sign) : origin;
    // The nearest light in front of the face sets the cell size; lights behind it add nothing.
    float cell = std::numeric_limits<float>::max();
    for (const LightReach& l : lights)
      if (const float h = dot(n, l.position - c); h > 0) cell = std::min(cell, std::min(h, l.range * 0.5f));
    if (cell == std::numeric_limits<float>::max()) continue;
    cell = std::clamp(cell, cellMetres * 0.5f, cellMetres * 2);
    cu[f] = cellsAlong(axes[face.u].length(), cell);
    cv[f] = cellsAlong(axes[face.v].length(), cell);
    anyCut = anyCut || cu[f] > 1 || cv[f] > 1;
    key |= static_cast<std::uint64_t>((cu[f] - 1) << 5 | (cv[f] - 1)) << (10 * f);
  }
  if (!anyCut) return mesh;
  if (auto it = grids_.find(key); it != grids_.end()) return it->second;

  MeshData m;
  std::string name = slab ? "slab cut" : cube ? "cube cut" : "plane cut";
  if (cube) {
    appendBoxGrid(m, slab, cu, cv);
  } else {
    const Face& face = kFaces[kPlaneFace];
    addGridFace(m, Vector3{0, 0, 0}, face.uHalf, face.vHalf, face.normal, cu[kPlaneFace], cv[kPlaneFace]);
  }
  for (int f = 0; f < 6; ++f)
    if ((cube || f == kPlaneFace) && !(slab && f == kSlabOpenFace)) name += " " + std::to_string(cu[f]) + "x" + std::to_string(cv[f]);
  MeshLibrary& writable = MeshLibrary::instance();
  const int found = writable.find(name);
  const int id = found >= 0 ? found : writable.add(name, std::move(m));
  grids_.emplace(key, id);
  return id;
}

}  // namespace eng::gfx
