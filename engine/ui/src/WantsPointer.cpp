#include "engine/ui/WantsPointer.h"

#include "engine/input/Input.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

void WantsPointer::OnEnable() { UiSystem::of(world()).panelOpened(*this); }

void WantsPointer::OnDisable() {
  // The UI service may be gone already at world teardown.
  if (auto* ui = world().service<UiSystem>()) ui->panelClosed(*this);
}

void WantsPointer::Update() {
  auto* in = world().service<InputState>();
  if (!in) return;
  const char* pressed = in->keyDownUnused(InputState::kBack)    ? InputState::kBack
                        : in->keyDownUnused(InputState::kPause) ? InputState::kPause
                                                                : nullptr;
  if (!pressed || !close || UiSystem::of(world()).topPanel() != this) return;
  // Without a close the press is left to this panel's own shortcuts: none outside it acts.
  if (tapIfShown(*close.get())) {
    in->useKeyDown(InputState::kBack);
    in->useKeyDown(InputState::kPause);
  }
}

}  // namespace eng::ui
