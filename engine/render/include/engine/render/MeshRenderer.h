// MeshRenderer: draws a mesh at its object's transform with its material. Gameplay changes
// the material (a button's texture from red to green); the renderer reads the state.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace eng {

class MeshRenderer final : public Component {
 public:
  std::string mesh;  // mesh name in the asset folder
  Material material;

  bool visible() const { return isActiveAndEnabled() && !mesh.empty(); }

  static void Bind(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh, "mesh name").field("material", &MeshRenderer::material, "colour and main texture");
  }
};

}  // namespace eng
