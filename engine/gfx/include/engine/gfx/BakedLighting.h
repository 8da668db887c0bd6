// BakedLighting: the light of a level's fixed sources baked per vertex into its floors, so the
// floor darkens along the walls and under the furniture, and each room's lamps light it with
// the shadows of the static boxes between. The bake (`tiptoe bake-lighting`) cuts each floor's
// top into cells of about `cellMetres` and, at each corner, adds up what the lit shader would:
// the ambient and the sun, darkened by a fixed fan of rays over the floor (the nearer the static
// boxes they meet within `reach` metres, the darker), and every lit `baked` point light with the
// shader's colour, range and falloff, times the share of five points of its bulb that Bullet
// ray tests (the world's physics) see with no static solid box between. The scene's
// BakedLighting component loads the file at start and gives each listed renderer a mesh of its
// own ("baked <path>") whose vertex colours are that light (MeshData::bakedLight): the renderer
// adds only the lamps that are not baked (a lamp one switches) to it. A stale file (the level
// or its lights changed since the bake) fails the suite.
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

struct LightingBakeSettings {
  float cellMetres = 0.5f;  // cell size across each face
  float reach = 0.8f;       // metres a ray looks for an occluder
  float strength = 0.6f;    // darkening of a fully closed corner, 0..1
};

// The renderers the bake covers: the floors, a MeshRenderer drawing the built-in "cube" or
// "slab" at most 0.5 m thick and at least 1.5 m across, on an object that, or whose parent, has
// a static solid BoxCollider, once each by path (a path two objects share is left out). Their
// occluders, for the occlusion and the lamps' shadows: every static solid BoxCollider. Each
// vertex's light is three values (red, green, blue), 255 for 1.0, at most 510.
nlohmann::json bakeLighting(World& world, const LightingBakeSettings& settings = {});

// The first difference between two bakes ("" when they match): the renderers and their cells
// and the number of baked lamps exactly, each vertex's values within 2 of 255 (rounding may
// differ between machines).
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
    t.field("bakedFile", &BakedLighting::bakedFile, "baked floor light, relative to the scene folder");
  }
};

}  // namespace eng::gfx
