/*
 * Builds low-poly meshes from named parts and writes them as OBJ text with a shared MTL palette.
 * Boxes, frusta and spheres append a part whose positions are already moved by the pose, with
 * triangle indices counted from zero within that part. Their triangles are wound so that (b - a) x
 * (c - a) points outwards, which writeObj relies on for normals before it swaps two corners for
 * the engine. ground() shifts what has been added so far, so it belongs after the last part.
 */
#include "MeshBuilder.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Fixed-point text so the files are byte-identical on every run.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  std::string s(buf);
  // A tiny negative such as -0.00003, common after a rotation, rounds to "-0.0000"; dropping the
  // sign gives both zeros the same text.
  if (s == "-0.0000") s = "0.0000";
  return s;
}

}  // namespace

// The primitives fill the returned part before another is begun, since adding one may move those
// already stored.
Mesh::Part& Mesh::begin(const std::string& part, const std::string& material) {
  parts_.push_back({part, material, {}, {}});
  return parts_.back();
}

// Takes the corners in order round the edge and splits along a-c. Both triangles keep the winding
// of a, b, c, d.
void Mesh::quad(Part& p, int a, int b, int c, int d) {
  p.triangles.push_back({a, b, c});
  p.triangles.push_back({a, c, d});
}

// The pose places the box's centre, and size is the full extent along its own axes, hence the
// halving.
void Mesh::box(const std::string& part, const std::string& material, const Pose& pose, Vector3 size) {
  Part& p = begin(part, material);
  const Vector3 h = size * 0.5f;
  // For example, i = 5 is binary 101: +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p.positions.push_back(pose.apply({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}));
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
  quad(p, 1, 3, 7, 5);  // +x
  quad(p, 0, 4, 6, 2);  // -x
  quad(p, 2, 6, 7, 3);  // +y
  quad(p, 0, 1, 5, 4);  // -y
  quad(p, 4, 5, 7, 6);  // +z
  quad(p, 0, 2, 3, 1);  // -z
}

// The pose places the centre of the bottom ring, and the shape rises along its local +Y. r0 is the
// bottom radius and r1 the top one.
void Mesh::frustum(const std::string& part, const std::string& material, const Pose& pose, float r0, float r1,
                   float height, int sides) {
  assert(sides >= 3 && r0 > 0 && r1 > 0 && "a frustum with a point end has faces of no area");
  Part& p = begin(part, material);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < sides; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
      const float r = ring == 0 ? r0 : r1;
      p.positions.push_back(pose.apply({r * std::cos(a), ring == 0 ? 0.0f : height, -r * std::sin(a)}));
    }
  // The rings fill indices 0 to 2 * sides - 1, and the two cap centres follow. With 8 sides,
  // bottom is 16, top is 17, and the part has 32 triangles: 16 on the side and 8 on each cap.
  const int bottom = static_cast<int>(p.positions.size());
  p.positions.push_back(pose.apply({0, 0, 0}));
  const int top = bottom + 1;
  p.positions.push_back(pose.apply({0, height, 0}));
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    // Angle grows counter-clockwise seen from +Y (x = cos, z = -sin).
    quad(p, i, j, sides + j, sides + i);
    p.triangles.push_back({bottom, j, i});
    p.triangles.push_back({top, sides + i, sides + j});
  }
}

// Stacks rings - 1 circles of vertices between two poles. Stretch is applied before the pose, so
// it follows the part's own axes and turns with it.
void Mesh::sphere(const std::string& part, const std::string& material, const Pose& pose, float radius, int rings,
                  int segments, Vector3 stretch) {
  assert(rings >= 2 && segments >= 3);
  Part& p = begin(part, material);
  const float pi = kTwoPi / 2;
  p.positions.push_back(pose.apply(eng::scale({0, -radius, 0}, stretch)));  // south pole
  for (int r = 1; r < rings; ++r) {
    const float phi = -pi / 2 + pi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 v{radius * std::cos(phi) * std::cos(a), radius * std::sin(phi), -radius * std::cos(phi) * std::sin(a)};
      p.positions.push_back(pose.apply(eng::scale(v, stretch)));
    }
  }
  const int north = static_cast<int>(p.positions.size());
  p.positions.push_back(pose.apply(eng::scale({0, radius, 0}, stretch)));
  // Ring numbers start at 1 because the south pole holds index 0, and the modulo closes the seam:
  // with 8 segments, idx(1, 8) is 1 again. With rings = 2 there is one circle, so the caps meet
  // and no quads are made.
  const auto idx = [&](int ring, int s) { return 1 + (ring - 1) * segments + (s % segments); };
  for (int s = 0; s < segments; ++s) {
    p.triangles.push_back({0, idx(1, s + 1), idx(1, s)});
    p.triangles.push_back({north, idx(rings - 1, s), idx(rings - 1, s + 1)});
    for (int r = 1; r + 1 < rings; ++r) quad(p, idx(r, s), idx(r, s + 1), idx(r + 1, s + 1), idx(r + 1, s));
  }
}

// Moves the lowest vertex to y = 0, up or down: a lowest point at -0.06 raises the whole mesh by
// 0.06. An empty mesh has no vertices to move, so the extreme value from min() does no harm.
void Mesh::ground() {
  const float lift = -min().y;
  for (Part& p : parts_)
    for (Vector3& v : p.positions) v.y += lift;
}

int Mesh::triangleCount() const {
  int n = 0;
  for (const Part& p : parts_) n += static_cast<int>(p.triangles.size());
  return n;
}

Vector3 Mesh::min() const {
  Vector3 m{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  for (const Part& p : parts_)
    for (const Vector3& v : p.positions) m = {std::min(m.x, v.x), std::min(m.y, v.y), std::min(m.z, v.z)};
  return m;
}

Vector3 Mesh::max() const {
  // lowest() is needed here, since numeric_limits<float>::min() is the smallest positive value and
  // would win over negative coordinates. An empty mesh keeps these start values.
  Vector3 m{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Part& p : parts_)
    for (const Vector3& v : p.positions) m = {std::max(m.x, v.x), std::max(m.y, v.y), std::max(m.z, v.z)};
  return m;
}

void Mesh::writeObj(std::ostream& out, const std::string& mtlFile) const {
  out << "# " << name_ << ": Tiptoe low-poly mesh. Metres, +Y up, +Z forward (the front faces +Z).\n";
  out << "mtllib " << mtlFile << "\n";
  out << "o " << name_ << "\n";
  // OBJ indices start at 1 and run on through the whole file, while those in a part restart at 0.
  // After one box of 8 positions and 12 triangles, the bases are 9, 37 and 13.
  int base = 1, uvBase = 1, normalBase = 1;
  for (const Part& p : parts_) {
    out << "g " << p.name << "\n";
    out << "usemtl " << p.material << "\n";
    for (const Vector3& v : p.positions) out << "v " << num(v.x) << ' ' << num(v.y) << ' ' << num(v.z) << "\n";
    // One normal per flat face; texture coordinates project each face on the plane it
    // faces most, one unit per metre.
    for (const auto& t : p.triangles) {
      const Vector3 a = p.positions[static_cast<std::size_t>(t[0])], b = p.positions[static_cast<std::size_t>(t[1])],
                    c = p.positions[static_cast<std::size_t>(t[2])];
      // Uses the stored a, b, c order, so the normal points outwards although the face is written
      // in the other order.
      const Vector3 n = eng::cross(b - a, c - a).normalized();
      out << "vn " << num(n.x) << ' ' << num(n.y) << ' ' << num(n.z) << "\n";
      const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
      for (const Vector3& v : {a, c, b}) {
        // A face with normal (0, 1, 0) takes x and z; one facing +X takes z and y. The loop visits
        // a, c, b to match the corner order of the face lines below.
        const float u = ax >= ay && ax >= az ? v.z : v.x;
        const float w = ay >= ax && ay >= az ? v.z : v.y;
        out << "vt " << num(u) << ' ' << num(w) << "\n";
      }
    }
    int k = 0;
    for (const auto& t : p.triangles) {
      out << "f";
      // Written a, c, b: the engine's world is left-handed, where a face seen from outside runs
      // counter-clockwise on screen when (b - a) x (c - a) points inwards.
      const int order[3] = {t[0], t[2], t[1]};
      for (int i = 0; i < 3; ++i) out << ' ' << base + order[i] << '/' << uvBase + 3 * k + i << '/' << normalBase + k;
      out << "\n";
      ++k;
    }
    base += static_cast<int>(p.positions.size());
    uvBase += 3 * k;
    normalBase += k;
  }
}

// Part materials refer to these entries by name. Nothing here checks the match, so a name used by
// a mesh but absent from this list gets no newmtl entry.
const std::vector<Material>& palette() {
  static const std::vector<Material> p = {
      {"wood", 0.62f, 0.43f, 0.26f},        {"wood_dark", 0.36f, 0.23f, 0.14f},
      {"paint_white", 0.92f, 0.91f, 0.88f}, {"paint_door", 0.80f, 0.76f, 0.68f},
      {"fabric_blue", 0.30f, 0.42f, 0.62f}, {"sheet", 0.94f, 0.94f, 0.96f},
      {"metal", 0.70f, 0.71f, 0.73f},       {"metal_dark", 0.22f, 0.23f, 0.25f},
      {"brass", 0.78f, 0.62f, 0.28f},       {"glass_dark", 0.10f, 0.12f, 0.14f},
      {"shade", 0.95f, 0.86f, 0.66f},       {"bulb_glass", 1.00f, 0.95f, 0.75f, 0.9f},
      {"black", 0.05f, 0.05f, 0.05f},       {"skin", 0.87f, 0.68f, 0.55f},
      {"hair", 0.28f, 0.18f, 0.10f},        {"shirt", 0.55f, 0.20f, 0.22f},
      {"trousers", 0.22f, 0.26f, 0.36f},    {"shoes", 0.15f, 0.12f, 0.10f},
      {"fur", 0.66f, 0.47f, 0.28f},         {"fur_dark", 0.30f, 0.20f, 0.12f},
      {"nose", 0.08f, 0.06f, 0.06f},        {"tongue", 0.85f, 0.35f, 0.40f},
      {"teeth", 0.96f, 0.95f, 0.90f},
      {"meat", 0.62f, 0.24f, 0.14f},        {"bone", 0.95f, 0.93f, 0.87f},
      {"enamel", 0.16f, 0.16f, 0.18f},      {"fringe", 0.85f, 0.83f, 0.78f},
      {"key_glow", 0.45f, 0.85f, 0.55f, 0.6f},
  };
  return p;
}

void writeMtl(std::ostream& out) {
  out << "# Tiptoe mesh palette: flat colours, no textures. Ke marks parts that give off light.\n";
  for (const Material& m : palette()) {
    out << "\nnewmtl " << m.name << "\n";
    out << "Kd " << num(m.r) << ' ' << num(m.g) << ' ' << num(m.b) << "\n";
    out << "Ka 0.0000 0.0000 0.0000\nKs 0.0000 0.0000 0.0000\nd 1.0000\nillum 1\n";
    // Emission is the base colour scaled by emit: bulb_glass at 0.9 gives 0.9000 0.8550 0.6750.
    if (m.emit > 0) out << "Ke " << num(m.r * m.emit) << ' ' << num(m.g * m.emit) << ' ' << num(m.b * m.emit) << "\n";
  }
}

}  // namespace assetgen
