// TweenHandle: names one tween of a TweenService. It goes stale when the tween ends (its slot
// moves to a new generation), so a kept handle never reaches a later tween in the same slot.
#pragma once
#include <cstdint>

namespace eng {

struct TweenHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no tween

  explicit operator bool() const { return generation != 0; }
  bool operator==(const TweenHandle&) const = default;
};

}  // namespace eng
