// guarded(): runs one call for a caller that must carry on whatever happens inside it (the
// game's ad facade, the analytics start-up). Anything thrown is written to the log as a
// warning that names the call and gives the error's message; the call then returns normally.
#pragma once
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace ads {

template <class Fn>
void guarded(const std::string& what, Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
  } catch (const std::exception& e) {
    eng::Log::warning(what + " failed: " + e.what());
  } catch (...) {
    eng::Log::warning(what + " failed: an error that is not a std::exception");
  }
}

}  // namespace ads
