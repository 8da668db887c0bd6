#include "engine/core/TypeRegistry.h"

namespace eng {

void registerEngineTypes(TypeRegistry& r) {
  // Engine services add their component types here as they arrive.
  (void)r;
}

}  // namespace eng
