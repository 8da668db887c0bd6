#include "engine/gfx/GfxTypes.h"

#include "engine/gfx/BakedLighting.h"
#include "engine/gfx/RenderEnvironment.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerGfxTypes(TypeRegistry& r) {
  r.add<gfx::RenderEnvironment>("RenderEnvironment", "ambient light and background colour");
  r.add<gfx::BakedLighting>("BakedLighting", "the level's baked floor light (occlusion, lamps), applied at start");
}

}  // namespace eng
