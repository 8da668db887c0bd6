#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshComponents.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerNavigationTypes(TypeRegistry& r) {
  r.add<NavMeshSurface>("NavMeshSurface", "the scene's navigation mesh, baked or built at load");
  r.add<NavMeshAgent>("NavMeshAgent", "walks its object along navigation paths");
}

}  // namespace eng
