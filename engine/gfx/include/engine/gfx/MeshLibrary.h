// MeshLibrary: the named triangle meshes that MeshRenderer.mesh refers to. Holds the
// built-ins (a unit "cube"; a "slab", the cube without its -Z face, for one side of a wall
// whose other side is drawn apart, so the hidden face inside costs no pixels; a 1x1 "plane" facing up, a 1x1 "quad" facing -Z, a "sphere" and
// a "cylinder" of diameter and height 1, all centred on the origin) and whatever is added by
// name at start-up (the generated meshes: loadMeshAssets in MeshAssets.h). Names are
// case-insensitive. The renderer uploads a mesh the first time it draws it, and again
// whenever its version changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/Frustum.h"
#include "engine/gfx/NamedTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng::gfx {

struct MeshVertex {
  Vector3 position;  // metres, object space
  Vector3 normal;    // unit, outward
  Vector2 uv;
  // Object-space unit directions along which u and v grow: a tiled texture repeats per metre
  // of the object's scale along them.
  Vector3 uAxis, vAxis;
  // Multiplies the material colour: the palette colour of a multi-material mesh's part.
  Color color = Color::white();
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  // Triangles, counter-clockwise seen from outside (the winding the renderer keeps).
  std::vector<std::uint32_t> indices;
  Bounds bounds;  // filled by MeshLibrary::add
  // Every triangle's corners share one normal (boxes, planes, the generated low-poly
  // meshes): the faceted look survives any lighting; filled by MeshLibrary::add.
  bool flatFaces = false;
  // The vertex colours are the light baked at each vertex (the ambient and the sun with their
  // occlusion, the baked lamps), not a tint: the renderer adds only the unbaked lamps to it.
  bool bakedLight = false;
};

// Appends a triangle, turned to face along `outward` (so generators need not mind winding).
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward);

class MeshLibrary {
 public:
  static MeshLibrary& instance();

  // Adds or replaces a mesh; its bounds are computed here. Returns its id.
  int add(std::string_view name, MeshData mesh);
  // -1 when no mesh has that name.
  int find(std::string_view name) const;
  const MeshData& mesh(int id) const { return meshes_.at(id); }
  // Bumped by every add() under the same name.
  std::uint32_t version(int id) const { return meshes_.version(id); }
  int count() const { return meshes_.size(); }

  static MeshData makeCube();
  static MeshData makeSlab();
  static MeshData makePlane();
  static MeshData makeQuad();
  static MeshData makeSphere(int slices = 24, int stacks = 16);
  static MeshData makeCylinder(int slices = 24);

 private:
  MeshLibrary();
  NamedTable<MeshData> meshes_;
};

}  // namespace eng::gfx
