// BakedLighting: ambient occlusion baked per vertex for a level's static boxes, so corners,
// the floor along the walls and the floor under furniture darken as they do in a room. The
// bake (`tiptoe bake-lighting`) cuts every face of each static box renderer into cells of
// about `cellMetres` and, at each corner, casts a fixed fan of rays over the face's side: the
// nearer the static boxes they meet (within `reach` metres), the darker the corner. The scene's
// BakedLighting component loads the file at start and gives each listed renderer a mesh of its
// own ("baked <path>") whose vertex colours carry the result; the point lights still shade it
// in real time at its vertices. A stale file (the level changed since the bake) fails the suite.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
class World;
}

namespace eng::gfx {

struct AmbientBakeSettings {
  float cellMetres = 0.5f;  // cell size across each face
  float reach = 0.8f;       // metres a ray looks for an occluder
  float strength = 0.6f;    // darkening of a fully closed corner, 0..1
};

// The renderers the bake covers: the floors, a MeshRenderer drawing the built-in "cube" or
// "slab" at most 0.5 m thick and at least 1.5 m across, on an object that, or whose parent, has
// a static solid BoxCollider, once each by path (a path two objects share is left out). Their occluders: every static solid BoxCollider.
nlohmann::json bakeAmbientOcclusion(World& world, const AmbientBakeSettings& settings = {});

// The first difference between two bakes ("" when they match): the renderers and their cells
// exactly, each vertex's value within 2 of 255 (rounding may differ between machines).
std::string bakeDifference(const nlohmann::json& baked, const nlohmann::json& fresh);

// The bake as the file holds it: the settings, then one renderer a line.
std::string bakeText(const nlohmann::json& bake);

// Gives each renderer the bake lists its baked mesh. Fails, naming `source`, on a malformed
// bake or one that no longer fits the level (a renderer missing or of another size).
Status applyBakedLighting(World& world, const nlohmann::json& bake, const std::string& source);

class BakedLighting : public Component {
 public:
  std::string bakedFile;  // relative to the scene folder; "" leaves the level unbaked

  // Loads and applies the file; a missing or stale one is a warning and the level draws unbaked.
  void Start() override;

  static void Bind(TypeBuilder<BakedLighting>& t) {
    t.field("bakedFile", &BakedLighting::bakedFile, "baked ambient occlusion, relative to the scene folder");
  }
};

}  // namespace eng::gfx
