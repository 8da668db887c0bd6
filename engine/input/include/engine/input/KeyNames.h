// Key names: the names InputState's keys go by. The platform names a keyboard key as SDL
// prints it ("E", "Space", "Left Shift", "F11", "Keypad 5"); the input router adds "Mouse
// Left", "Mouse Right", the gamepad's buttons ("Pad South", "Pad Start"...) and the actions
// ("Action", "Back", "Pause"). Scripts that press keys by name are checked against this list,
// so a typo fails where it is written.
#pragma once
#include <string_view>

namespace eng {

bool isKeyName(std::string_view name);

}  // namespace eng
