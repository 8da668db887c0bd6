#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/PoolManager.h"

namespace Tamsel {

void registerGameTypes(eng::TypeRegistry& r) {
  r.add<PoolManager>("PoolManager", "scene singleton placeholder for pooled objects");
}

}  // namespace Tamsel
