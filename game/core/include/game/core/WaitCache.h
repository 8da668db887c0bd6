// WaitCache: one shared game-time wait per duration (matched exactly), so routines that
// pause for the same time share one object. Main thread only.
#pragma once
#include <map>

#include "engine/core/Routine.h"

namespace Tamsel {

struct WaitCache {
  // The same object for every request of the same `seconds`.
  static const eng::WaitForSeconds& Get(float seconds) {
    auto& m = map();
    auto it = m.find(seconds);
    if (it == m.end()) it = m.emplace(seconds, eng::WaitForSeconds{seconds}).first;
    return it->second;
  }
  static std::size_t Size() { return map().size(); }

 private:
  static std::map<float, eng::WaitForSeconds>& map() {
    static std::map<float, eng::WaitForSeconds> m;
    return m;
  }
};

}  // namespace Tamsel
