/*
 * Offers the Hurry mode's numbers, its clock widgets and its warning sound to the type registry,
 * so that they can be set by name.
 */
#include "game/modes/HurryMode.h"

namespace Tamsel {

void HurryMode::Bind(eng::TypeBuilder<HurryMode>& t) {
  // Each range belongs to the field chained just before it. The ranges are independent, so a
  // timeLimit of 60 with a warningAt of 90 passes both.
  t.field("timeLimit", &HurryMode::timeLimit, "game seconds for the whole house").range(1, 3600)
      .field("warningAt", &HurryMode::warningAt, "game seconds left when the warning sting sounds").range(0, 3600)
      .field("fatherWalkingSpeed", &HurryMode::fatherWalkingSpeed, "m/s, the father's walk in Hurry").range(0.1, 10)
      .field("dogCatchSeconds", &HurryMode::dogCatchSeconds, "seconds in a hungry dog's zone before it catches")
      .range(0.1, 60)
      .field("clockPanel", &HurryMode::clockPanel, "the HUD's clock, shown only in Hurry")
      .field("clockText", &HurryMode::clockText, "minutes and seconds left")
      .field("warningSting", &HurryMode::warningSting, "the sting at warningAt seconds left");
}

}  // namespace Tamsel
