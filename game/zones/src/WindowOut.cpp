/*
 * Completes the window task on first entry; before GM is set, an entry leaves the collider on.
 */
#include "game/zones/WindowOut.h"

#include "game/feedback/Feedback.h"

namespace Tamsel {

namespace {
constexpr int kWindowTask = 4;
}

void WindowOut::Enter_Trigger() {
  if (!GM) return;
  feedback::setOwnCollider(*this, false);
  feedback::advanceIf(kWindowTask);
}

}  // namespace Tamsel
