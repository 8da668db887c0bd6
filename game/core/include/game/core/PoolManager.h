// PoolManager: a scene singleton with no behaviour of its own beyond registering.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Singletons.h"

namespace Tamsel {

class PoolManager : public eng::Component {
 public:
  static inline eng::Ref<PoolManager> instance;
  void Awake() override { RegisterSceneSingleton(instance, this); }
};

}  // namespace Tamsel
