/*
 * Registers the listed parameter names on Awake and sets bools by linear search, counting in
 * writes_ only the calls that change a value.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"

namespace eng {

void Animator::Awake() {
  for (auto& n : paramNames_) addParameter(n);
}

void Animator::setBool(std::string_view name, bool value) {
  for (auto& p : params_)
    if (p.name == name) {
      if (p.value != value) {
        p.value = value;
        ++writes_;
      }
      return;
    }
  Log::warning("Parameter '" + std::string(name) + "' does not exist.");
}

}  // namespace eng
