#include "gfx/LightingGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gfx/MeshLibrary.h"

namespace eng::gfx {

namespace {

// One face of the unit cube or plane as an n x m grid: centre, half-size axes u and v, normal.
// Corners, uv and the texture axes match the uncut face, so textures and winding are the same.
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

// Faces in the order +x, -x, +y, -y, +z, -z; bit f of `cut` set: that face is cut.
MeshData gridCube(int nx, int ny, int nz, unsigned cut) {
  MeshData m;
  const float h = 0.5f;
  auto n = [&](int face, int count) { return (cut >> face & 1u) ? count : 1; };
  addGridFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0}, n(0, nz), n(0, ny));
  addGridFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0}, n(1, nz), n(1, ny));
  addGridFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0}, n(2, nx), n(2, nz));
  addGridFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0}, n(3, nx), n(3, nz));
  addGridFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1}, n(4, nx), n(4, ny));
  addGridFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1}, n(5, nx), n(5, ny));
  return m;
}

MeshData gridPlane(int nx, int nz) {
  MeshData m;
  addGridFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0}, nx, nz);
  return m;
}

int cells(Vector3 edge, float cellMetres) {
  const float n = std::ceil(edge.length() / cellMetres - 1e-3f);
  return std::clamp(static_cast<int>(n), 1, LightingGrid::kMaxCells);
}

}  // namespace

int LightingGrid::meshFor(int mesh, const Matrix4& model, float cellMetres, std::span<const Vector3> lights) {
  if (cellMetres <= 0 || lights.empty()) return mesh;
  const MeshLibrary& lib = MeshLibrary::instance();
  if (cube_ == -2) {
    cube_ = lib.find("cube");
    plane_ = lib.find("plane");
  }
  const bool cube = mesh == cube_;
  if (!cube && mesh != plane_) return mesh;
  const Vector3 ex = model.transformVector({1, 0, 0}), ey = model.transformVector({0, 1, 0}), ez = model.transformVector({0, 0, 1});
  const int nx = cells(ex, cellMetres), ny = cube ? cells(ey, cellMetres) : 1, nz = cells(ez, cellMetres);
  // A face is lit when some light is in front of its plane. The outward normals are the
  // cofactor columns (the inverse transpose up to scale), signed so mirrored boxes work.
  const Vector3 kx = cross(ey, ez), ky = cross(ez, ex), kz = cross(ex, ey);
  const float sign = dot(ex, kx) < 0 ? -1.0f : 1.0f;
  const Vector3 centre = model.translation();
  const Vector3 normals[6] = {kx * sign, kx * -sign, ky * sign, ky * -sign, kz * sign, kz * -sign};
  const Vector3 offsets[6] = {ex * 0.5f, ex * -0.5f, ey * 0.5f, ey * -0.5f, ez * 0.5f, ez * -0.5f};
  unsigned cut = 0;
  const int faces = cube ? 6 : 1;
  for (int f = 0; f < faces; ++f) {
    const int fi = cube ? f : 2;  // the plane is the cube's +y face at the centre
    const Vector3 c = cube ? centre + offsets[fi] : centre;
    for (const Vector3& l : lights)
      if (dot(normals[fi], l - c) > 0) {
        cut |= 1u << fi;
        break;
      }
  }
  // Only the counts along a cut face's own edges matter.
  const bool cutX = cut & (0b111100u), cutY = cut & (0b110011u), cutZ = cut & (0b001111u);
  const int kx_ = cutX ? nx : 1, ky_ = cutY ? ny : 1, kz_ = cutZ ? nz : 1;
  if (kx_ == 1 && ky_ == 1 && kz_ == 1) return mesh;
  const std::uint32_t key = (cube ? 1u << 31 : 0u) | cut << 18 | static_cast<std::uint32_t>(kx_ << 12 | ky_ << 6 | kz_);
  if (auto it = grids_.find(key); it != grids_.end()) return it->second;
  const std::string name = std::string(cube ? "cube" : "plane") + " cut " + std::to_string(kx_) + "x" + std::to_string(ky_) + "x" +
                           std::to_string(kz_) + " faces " + std::to_string(cut);
  MeshLibrary& writable = MeshLibrary::instance();
  const int found = writable.find(name);
  const int id = found >= 0 ? found : writable.add(name, cube ? gridCube(kx_, ky_, kz_, cut) : gridPlane(kx_, kz_));
  grids_.emplace(key, id);
  return id;
}

}  // namespace eng::gfx
