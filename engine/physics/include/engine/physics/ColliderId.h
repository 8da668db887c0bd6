// ColliderId: the handle PhysicsWorld hands out for a collider. It knows when its collider
// died: removing a collider bumps its slot's generation, so old copies stop being valid.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

struct ColliderId {
  uint32_t index = 0;       // slot in the world's collider table
  uint32_t generation = 0;  // 0 never names a live collider
  constexpr bool isNull() const { return generation == 0; }
  constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace eng

template <>
struct std::hash<eng::ColliderId> {
  std::size_t operator()(const eng::ColliderId& id) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{id.generation} << 32) | id.index);
  }
};
