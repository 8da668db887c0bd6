#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

// Slot 0 is never handed out, so a zero Ref is always empty. A slot's generation moves on
// when its object is freed, which turns every Ref to the old object empty.
struct SlotTable {
  std::vector<std::uint32_t> generation{0};
  std::vector<bool> used{true};
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

SlotTable& slots() {
  static SlotTable t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = slots();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.generation.size());
    t.generation.push_back(0);
    t.used.push_back(false);
  }
  generation_ = ++t.generation[slot_];
  t.used[slot_] = true;
  ++t.live;
}

Object::~Object() {
  auto& t = slots();
  ++t.generation[slot_];
  t.used[slot_] = false;
  t.freeList.push_back(slot_);
  --t.live;
}

namespace detail {
bool slotAlive(std::uint32_t slot, std::uint32_t generation) {
  auto& t = slots();
  return slot < t.generation.size() && t.used[slot] && t.generation[slot] == generation;
}
std::size_t liveObjectCount() { return slots().live; }
}  // namespace detail

}  // namespace eng
