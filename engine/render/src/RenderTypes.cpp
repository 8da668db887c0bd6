/*
 * Puts the rendering components into a TypeRegistry, each under a string name with a short
 * description. The one function is a flat list of add calls that run top to bottom, so the place
 * of a line decides when its type is registered relative to the others.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/AnimatorMeshPose.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerRenderTypes(TypeRegistry& r) {
  r.add<Outline>("Outline", "outline highlight while enabled");
  r.add<Room>("Room", "a box of space for culling what the camera cannot see");
  r.add<SpriteRenderer>("SpriteRenderer", "tinted flat picture");
  r.add<MeshRenderer>("MeshRenderer", "mesh with a material");
  r.add<AnimatorMeshPose>("AnimatorMeshPose", "poses a figure's mesh by its animator's raised parameter");
  r.add<Camera>("Camera", "perspective view from the transform");
  r.add<Light>("Light", "directional or point light");
}

}  // namespace eng
