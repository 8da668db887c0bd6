// Registers the ads package's component types, after the engine's (registerEngineTypes); the
// game's boot and the ads tests call it.
#pragma once
#include "engine/core/TypeRegistry.h"

namespace ads {

void registerAdsTypes(eng::TypeRegistry& r);

}  // namespace ads
