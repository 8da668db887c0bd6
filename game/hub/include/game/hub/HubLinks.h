// HubLinks: how the hub reaches the rules built on top of it without depending on them (the
// ad package's AdLinks does the same for its controller). Kept by each world
// (WorldState<HubLinks>::of(world)); a rule fills its link when its manager wakes:
//   - highlightObjective: outlines (true) or clears (false) the current task's objects for
//     the hint; the task manager fills it;
//   - respawn, showRespawnWindow: the registered respawn manager puts the house back after a
//     punishment and shows or hides its window; the respawn manager fills them;
//   - placePlayer, playerAction: the hub's `player` is put at a place (the cleaning point) and
//     does its action (the HUD's action button); the player fills them;
//   - reviveLoss: the rule that lost the house gives play back for the lose panel's Revive
//     (the Hurry clock: its revive seconds), false when it has no revive left; the Hurry
//     section fills it when its clock is armed.
// An empty link does nothing, as a missing manager does.
#pragma once
#include <functional>

#include "engine/core/Transform.h"

namespace Tamsel {

class GameManager;

struct HubLinks {
  std::function<void(bool on)> highlightObjective;
  std::function<void()> respawn;
  std::function<void(bool active)> showRespawnWindow;
  std::function<void(GameManager& hub, const eng::Transform& at)> placePlayer;
  std::function<void(GameManager& hub)> playerAction;
  std::function<bool()> reviveLoss;
};

}  // namespace Tamsel
