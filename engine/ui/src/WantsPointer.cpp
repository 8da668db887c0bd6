/*
 * Asks InputState for the pointer on each Update of this component.
 */
#include "engine/ui/WantsPointer.h"

#include "engine/input/Input.h"

namespace eng::ui {

void WantsPointer::Update() { InputState::of(world()).wantPointer(); }

}  // namespace eng::ui
