/*
 * Adds the UI component types to a TypeRegistry, each with a name string and a short description.
 * The first template argument is the type and the optional second its base, so Button is entered
 * under Selectable and Image under Graphic. Selectable and Graphic have no include named after
 * them; their declarations arrive through the other headers.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/AvoidCovers.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/HandedLayout.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/PhysicalSize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenCentre.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleLook.h"
#include "engine/ui/WantsPointer.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Bases come before the types derived from them.
void registerUiTypes(TypeRegistry& r) {
  r.add<ui::Selectable>("Selectable", "base of the input widgets");
  r.add<ui::Button, ui::Selectable>("Button", "clickable widget");
  r.add<ui::Toggle, ui::Selectable>("Toggle", "on/off widget");
  // Entered without a base: it reads a Toggle rather than being one.
  r.add<ui::ToggleLook>("ToggleLook", "shows one of two sprites by a toggle's state");
  r.add<ui::Slider, ui::Selectable>("Slider", "value between min and max");
  // UiInput sends typed text and edit keys to the focused field only.
  r.add<ui::InputField, ui::Selectable>("InputField", "editable text");
  r.add<ui::RectTransform>("RectTransform", "widget rect laid out on its canvas");
  // Pointer hit-testing skips a world-space root canvas with its whole subtree, and ranks hits by
  // sort order before draw order.
  r.add<ui::Canvas>("Canvas", "root of a UI tree: screen scaling, sort order, world-space flag");
  r.add<ui::SafeArea>("SafeArea", "fits its rect to the screen's safe area");
  r.add<ui::AvoidCovers>("AvoidCovers", "keeps its rect clear of the ad boxes over the game, moving and shrinking it");
  r.add<ui::PhysicalSize>("PhysicalSize", "sizes its rect in millimetres through the screen's density");
  r.add<ui::ScreenCentre>("ScreenCentre", "keeps its rect's pivot at the screen's centre, whatever its parent's frame");
  r.add<ui::Graphic>("Graphic", "base of the drawn widgets");
  r.add<ui::Image, ui::Graphic>("Image", "sprite, tint and fill");
  r.add<ui::Text, ui::Graphic>("Text", "label with rich-text markup");
  r.add<ui::MoveStick>("MoveStick", "on-screen stick that sets the move axis");
  r.add<ui::LookPad>("LookPad", "on-screen area that turns the view");
  r.add<ui::ButtonShortcut>("ButtonShortcut", "keys that tap the object's button while it is shown");
  // Enabling it enters it in UiSystem's panel list; back or pause taps its close button only while
  // it is the top panel.
  r.add<ui::WantsPointer>("WantsPointer", "a panel that frees the captured mouse while it is shown");
  r.add<ui::HandedLayout>("HandedLayout", "mirrors its control to the other side for left-handed players");
  r.add<ui::MenuNavigator>("MenuNavigator", "moves a focus mark between buttons with the stick, d-pad or arrows");
}

}  // namespace eng
