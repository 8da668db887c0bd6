/*
 * Reads the game's task manager, inventory and panels afresh on each call and reports the first
 * broken rule as a sentence, testing the task first, then the items, then the time scale. A
 * failure ends the call there, so the later tests neither run nor update their counts. The last
 * task number, the scene-load flag and the still-frame count carry over between calls, so check()
 * has to run once per frame for the still limit to be in frames.
 */
#include "PlayInvariants.h"

#include <algorithm>

#include "ads/controller/AdController.h"
#include "ads/utils/AdBreakGate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/hub/GameManager.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/rateus/RateUs.h"
#include "game/tasks/TaskManager.h"

namespace tiptoe {

std::optional<std::string> Invariants::check() {
  if (auto broke = task()) return broke;
  if (auto broke = items()) return broke;
  return timeScale();
}

std::optional<std::string> Invariants::task() {
  const Tamsel::TaskManager* tm = Tamsel::TaskManager::instance.get();
  const Tamsel::Task* t = tm ? tm->currentTask.get() : nullptr;
  const int now = t ? t->taskNumber : -1;
  // The first reading after a load replaces last_ untested, so 7 before a restart and 1 after it
  // pass. If no task is current yet, last_ becomes -1 and the next number passes too.
  if (loaded_) {
    loaded_ = false;
    last_ = now;
    return {};
  }
  highestTask = std::max(highestTask, now);
  if (now >= 0 && now < last_)
    return "the task number fell from " + std::to_string(last_) + " to " + std::to_string(now) + " without a restart";
  // A frame without a task keeps last_, so 3, none, 2 is still reported as a fall.
  if (now >= 0) last_ = now;
  return {};
}

std::optional<std::string> Invariants::items() {
  const Tamsel::GameManager* gm = Tamsel::GameManager::instacne.get();
  const Tamsel::InventoryManager* inv = gm ? gm->inventoryManager.get() : nullptr;
  if (!inv) return {};
  const eng::GameObject* hand = inv->inventoryPlace.get();
  const auto& slots = inv->inventoryItems;
  const int held = static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const auto& r) { return r.get(); }));
  mostItemsHeld = std::max(mostItemsHeld, held);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const InventoryItem* item = slots[i].get();
    if (!item) continue;
    // Looking only at later slots reports a shared pair once, lower slot first; the messages count
    // slots from 1.
    for (std::size_t j = i + 1; j < slots.size(); ++j)
      if (slots[j].get() == item)
        return "the item '" + item->gameObject().path() + "' is in slots " + std::to_string(i + 1) + " and " +
               std::to_string(j + 1);
    if (hand && !item->gameObject().transform().isChildOf(hand->transform()))
      return "the item '" + item->gameObject().path() + "' is in slot " + std::to_string(i + 1) +
             " and in the world";
  }
  return {};
}

std::optional<std::string> Invariants::timeScale() {
  if (eng::Time::timeScale() != 0 || holdsStill()) {
    stillFrames_ = 0;
    return {};
  }
  // Consecutive frames only: 249 still frames pass, the 250th fails, and one moving or held frame
  // starts the count again.
  if (++stillFrames_ >= kStillFrames)
    return "the time scale has been 0 for " + std::to_string(stillFrames_) + " frames with no panel or ad open";
  return {};
}

// Whatever may hold the game still: a panel or a full-screen ad asking for the pointer, the
// ad controller's loading panel, a rating panel (the menu's asks for no pointer).
bool Invariants::holdsStill() const {
  const AdController* ads = AdController::instance.get();
  // A timed ad break's frozen panel holds the game still until its OK.
  if (eng::InputState::of(world_).pointerWanted() || (ads && ads->isInterstitialPanelRunning()) ||
      AdBreakGate::held(world_))
    return true;
  // The search through the world's objects comes last, reached only when time stands still and no
  // cheaper test explains it.
  std::vector<Tamsel::RateUs*> rating;
  world_.findObjectsOfType(rating);
  return std::any_of(rating.begin(), rating.end(), [](const Tamsel::RateUs* r) { return r->isOpen(); });
}

}  // namespace tiptoe
