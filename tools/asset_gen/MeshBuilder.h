// MeshBuilder: low-poly meshes made of boxes, frusta and spheres, written as Wavefront OBJ.
// Each primitive is one OBJ group with one material; faces are flat, with outward normals and
// planar texture coordinates in metres. Built with (b - a) x (c - a) pointing out, written
// in the engine's left-handed winding (see writeObj). Used by the asset tool.
#pragma once
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace assetgen {

using eng::Quaternion;
using eng::Vector3;

// Where a part sits: rotate, then move. Composes like a transform hierarchy.
struct Pose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  Vector3 apply(Vector3 p) const { return position + rotation * p; }
  // `local` placed inside this pose.
  Pose operator*(const Pose& local) const { return {apply(local.position), rotation * local.rotation}; }
};
// Euler angles in degrees (Z, then X, then Y, as the engine applies them).
inline Pose at(Vector3 position, Vector3 degrees = {}) { return {position, Quaternion::euler(degrees)}; }

class Mesh {
 public:
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  // A box of `size` (metres) centred on the pose's origin.
  void box(const std::string& part, const std::string& material, const Pose& pose, Vector3 size);
  // A frustum along the pose's +Y from radius r0 at y=0 to r1 at y=height; `sides` >= 3.
  void frustum(const std::string& part, const std::string& material, const Pose& pose, float r0, float r1,
               float height, int sides);
  void cylinder(const std::string& part, const std::string& material, const Pose& pose, float r, float height,
                int sides) {
    frustum(part, material, pose, r, r, height, sides);
  }
  // A sphere of `radius` (scaled per axis by `stretch`) centred on the pose's origin.
  void sphere(const std::string& part, const std::string& material, const Pose& pose, float radius, int rings,
              int segments, Vector3 stretch = Vector3::one());

  // Moves the mesh up or down so that its lowest point is on y = 0.
  void ground();

  const std::string& name() const { return name_; }
  int triangleCount() const;
  Vector3 min() const;
  Vector3 max() const;
  // The OBJ text; materials come from `mtlFile` (next to the OBJ).
  void writeObj(std::ostream& out, const std::string& mtlFile) const;

 private:
  struct Part {
    std::string name, material;
    std::vector<Vector3> positions;
    std::vector<std::array<int, 3>> triangles;  // indices into positions
  };
  Part& begin(const std::string& part, const std::string& material);
  // A quad a-b-c-d, turning right-handedly about its outward normal.
  static void quad(Part& p, int a, int b, int c, int d);

  std::string name_;
  std::vector<Part> parts_;
};

// The palette every mesh's materials come from: name, diffuse colour (0..1), emission.
struct Material {
  const char* name;
  float r, g, b;
  float emit = 0;  // 0..1 of the diffuse colour given off as light (bulbs)
};
const std::vector<Material>& palette();
void writeMtl(std::ostream& out);

}  // namespace assetgen
