// CatchReport: who starts the next punishment. A parent or a dog says so just before it
// starts one; the alert HUD above them, which names the catcher on the black, listens by
// filling `caught` when it registers. Kept by each world (WorldState<CatchReport>).
#pragma once
#include <functional>

#include "engine/core/World.h"

namespace Tamsel {

enum class Catcher { Father, Mother, Dog };

struct CatchReport {
  std::function<void(Catcher)> caught;  // empty: nobody listens

  // The next punishment in `world` is started by `who`. A call while a punishment runs
  // starts none, so it names nobody.
  static void Caught(eng::World& world, Catcher who);
};

}  // namespace Tamsel
