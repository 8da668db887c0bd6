// registerUiTypes: adds the ui module's component types to the registry. The engine's
// boot (engine/boot/EngineTypes.h) calls it; a test that needs only this module may call it
// itself. Registering twice is harmless.
#pragma once

namespace eng {

class TypeRegistry;

void registerUiTypes(TypeRegistry& registry);

}  // namespace eng
