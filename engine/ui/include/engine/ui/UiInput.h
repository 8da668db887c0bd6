// UiInput: routes pointer and keyboard input to the UI. The platform layer (and the scripted
// driver, and tests) call it between frames with positions in screen pixels; handlers run at
// once, inside the call.
//
// Hit-testing: of everything under the point on an active, enabled screen-space canvas, the
// topmost wins: highest canvas sort order first, then the later object in hierarchy order
// (children over their parent, later siblings over earlier ones). What can be hit is an object
// with a RectTransform and either a raycast-target Graphic or a pointer handler that accepts
// input (an interactable widget, a look area). The tap goes to the first pointer handler on
// the hit object or above it in its canvas; if that one ignores input (not interactable) the
// tap is swallowed. Objects that are inactive, or under an inactive parent, are neither hit
// nor block; a rect scaled to zero cannot be hit. World-space canvases take no taps.
//
// A tap is a pointer going down and up on the same handler. The handler that took the down
// owns the pointer until the up and gets every move as a drag.
#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace eng::ui {

class InputField;

struct UiHit {
  Ref<GameObject> object;            // what was hit (the topmost target)
  Ref<IPointerHandler> handler;      // who would get the pointer; empty when swallowed
  int sortOrder = 0;
};

class UiInput {
 public:
  explicit UiInput(World& world) : world_(world) {}

  void pointerDown(int pointerId, Vector2 screenPos);
  void pointerMove(int pointerId, Vector2 screenPos);
  // Returns the handler that got a click (down and up on it), or nullptr.
  IPointerHandler* pointerUp(int pointerId, Vector2 screenPos);
  // Forgets a pointer without a click (the app lost focus mid-touch); the owner gets onPointerUp.
  void pointerCancel(int pointerId);
  // Down and up at one point. Returns the handler that got the click, or nullptr.
  IPointerHandler* tap(Vector2 screenPos, int pointerId = 0);
  // Taps the centre of an object's screen rect, as the scripted driver does.
  IPointerHandler* tapObject(const GameObject& object);
  bool isPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

  // The topmost target under a point; an empty hit when there is none.
  UiHit raycast(Vector2 screenPos) const;
  // Every target under a point, topmost first.
  std::vector<UiHit> raycastAll(Vector2 screenPos) const;

  // Keyboard focus: the input field that typed text goes to. A tap on a field focuses it; a
  // pointer going down on another widget, or on nothing, ends its edit (onEndEdit).
  InputField* focused() const;
  void setFocus(InputField* field);
  // Ends the focused field's edit (onEndEdit) and drops the focus.
  void clearFocus();
  // Keyboard input to the focused field; ignored when there is none.
  void typeText(std::string_view utf8);
  void backspace();
  // An editing key to the focused field: "Backspace", "Delete", "Left", "Right", "Home",
  // "End", "Return" (submits: presses the field's submit button when it takes input; a field
  // without one ends its edit) and "Escape" (ends the edit). False when no field has the focus or the key edits nothing.
  bool editKey(std::string_view key);

 private:
  struct Pointer {
    Ref<IPointerHandler> owner;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };
  PointerEvent eventFor(int pointerId, const Pointer& p, Vector2 now) const;

  World& world_;
  std::map<int, Pointer> pointers_;
  Ref<InputField> focused_;
};

}  // namespace eng::ui
