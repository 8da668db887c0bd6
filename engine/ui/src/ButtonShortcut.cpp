#include "engine/ui/ButtonShortcut.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {
// The pointer id of a shortcut's tap: apart from the mouse (0) and the fingers (1 and up),
// so a key never ends a drag a finger is making.
constexpr int kShortcutPointer = -1;
}  // namespace

bool tapIfShown(Button& button) {
  if (!button.acceptsInput()) return false;
  // Keys belong to the topmost panel that covers play, if one is up.
  if (!UiSystem::of(button.world()).keysReach(button.gameObject())) return false;
  auto* rt = button.gameObject().getComponent<RectTransform>();
  if (!rt) return false;
  const Vector2 centre = rt->screenRect().center();
  UiInput& input = UiSystem::of(button.world()).input();
  if (input.raycast(centre).handler.get() != static_cast<IPointerHandler*>(&button)) return false;
  return input.tap(centre, kShortcutPointer) == static_cast<IPointerHandler*>(&button);
}

void ButtonShortcut::Update() {
  auto* in = world().service<InputState>();
  if (!in || keys.empty()) return;
  auto* button = gameObject().getComponent<Button>();
  if (!button || !button->acceptsInput()) return;
  for (const auto& k : keys)
    if (in->keyDownUnused(k) && tapIfShown(*button)) {
      in->useKeyDown(k);
      return;
    }
}

}  // namespace eng::ui
