#include "engine/ui/UiInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {

bool usable(const Component& c) { return c.enabled() && !c.isPendingDestroy(); }

// Something on the object catches pointers: a raycast-target graphic or a willing handler.
bool isTarget(const GameObject& o) {
  for (auto& c : o.components()) {
    if (!usable(*c)) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (auto* h = dynamic_cast<const IPointerHandler*>(c.get()); h && h->acceptsPointer()) return true;
  }
  return false;
}

// The first pointer handler on the object or above it, up to its root canvas's object; empty
// when that handler ignores input (the tap is swallowed) or there is none.
Ref<IPointerHandler> handlerFor(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (auto& c : o.components()) {
      if (!usable(*c)) continue;
      if (auto* h = dynamic_cast<IPointerHandler*>(c.get()))
        return h->acceptsPointer() ? refTo(h) : Ref<IPointerHandler>();
    }
    // Tested after the components, so a handler on the root canvas's own object still counts.
    if (auto* canvas = o.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return {};
}

struct Candidate {
  GameObject* object;
  int sortOrder;
  int drawIndex;  // depth-first order: later draws over earlier
};

// Walks parents before children and numbers objects across all the roots, so a child draws over
// its parent and a later root over an earlier one of equal sort order. An inactive object cuts off
// its whole subtree.
class Collector {
 public:
  explicit Collector(Vector2 p) : point_(p) {}

  void walk(GameObject& o, const Canvas* root, int sortOrder) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    const int drawIndex = next_++;
    if (auto* c = o.getComponent<Canvas>()) {
      if (!c->enabled()) return;  // a disabled canvas draws nothing and catches nothing
      if (!root) {
        if (c->worldSpace) return;
        root = c;
        sortOrder = c->sortOrder;
      } else if (c->overrideSorting) {
        // sortOrder is passed by value, so the override reaches this canvas's subtree but not its
        // siblings.
        sortOrder = c->sortOrder;
      }
    }
    if (root && isTarget(o))
      if (auto* rt = o.getComponent<RectTransform>(); rt && rt->screenRect().contains(point_))
        hits.push_back({&o, sortOrder, drawIndex});
    // Children are visited even when the point misses the parent, so a child reaching outside its
    // parent can still be hit.
    for (auto* child : o.transform().children()) walk(child->gameObject(), root, sortOrder);
  }

  std::vector<Candidate> hits;

 private:
  Vector2 point_;
  int next_ = 0;
};

bool isLive(IPointerHandler* h) {
  auto* c = dynamic_cast<Component*>(h);
  return c && c->isActiveAndEnabled();
}

}  // namespace

std::vector<UiHit> UiInput::raycastAll(Vector2 screenPos) const {
  std::vector<GameObject*> roots;
  world_.forEachObject([&](GameObject& o) {
    if (!o.transform().parent()) roots.push_back(&o);
  });
  Collector collect(screenPos);
  for (auto* r : roots) collect.walk(*r, nullptr, 0);
  // Sort order outranks draw order: order 5 with index 3 comes before order 0 with index 9.
  std::stable_sort(collect.hits.begin(), collect.hits.end(), [](const Candidate& a, const Candidate& b) {
    return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.drawIndex > b.drawIndex;
  });
  std::vector<UiHit> out;
  out.reserve(collect.hits.size());
  for (auto& c : collect.hits) out.push_back({Ref<GameObject>(c.object), handlerFor(*c.object), c.sortOrder});
  return out;
}

// Only the topmost hit counts, even if its handler is empty, so a plain raycast-target graphic
// blocks the widgets under it.
UiHit UiInput::raycast(Vector2 screenPos) const {
  auto all = raycastAll(screenPos);
  return all.empty() ? UiHit{} : all.front();
}

// The delta is measured from p.lastPosition, so callers pass a copy taken before that is updated.
PointerEvent UiInput::eventFor(int pointerId, const Pointer& p, Vector2 now) const {
  return {pointerId, now, p.pressPosition, now - p.lastPosition};
}

void UiInput::pointerDown(int pointerId, Vector2 screenPos) {
  if (pointers_.count(pointerId)) pointerCancel(pointerId);  // a lost up from the platform
  UiHit hit = raycast(screenPos);
  // Another widget that takes the press ends the edit, and so does a press on nothing. A
  // press that something swallows (a save button refused for now, the panel's backdrop)
  // keeps it, so a phone's keyboard stays up and the player types on.
  if (auto* f = focused(); f && hit.handler.get() != static_cast<IPointerHandler*>(f) && (hit.handler || !hit.object))
    clearFocus();
  Pointer p{hit.handler, screenPos, screenPos};
  pointers_[pointerId] = p;
  if (auto* h = p.owner.get()) h->onPointerDown(eventFor(pointerId, p, screenPos));
}

void UiInput::pointerMove(int pointerId, Vector2 screenPos) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // The copy keeps the previous position for the delta, and stays valid if the handler changes
  // pointers_.
  Pointer p = it->second;
  it->second.lastPosition = screenPos;
  if (auto* h = p.owner.get(); h && isLive(h)) h->onDrag(eventFor(pointerId, p, screenPos));
}

IPointerHandler* UiInput::pointerUp(int pointerId, Vector2 screenPos) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return nullptr;
  Pointer p = it->second;
  // Removed before the callbacks, so a handler that releases the same pointer again finds nothing.
  pointers_.erase(it);
  IPointerHandler* owner = p.owner.get();
  if (!owner || !isLive(owner)) return nullptr;
  owner->onPointerUp(eventFor(pointerId, p, screenPos));
  // The up handler may have changed the scene: ask again what is under the pointer now.
  if (!p.owner.get() || !owner->acceptsPointer() || !(raycast(screenPos).handler == p.owner)) return nullptr;
  owner->onPointerClick(eventFor(pointerId, p, screenPos));
  return owner;
}

void UiInput::pointerCancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  // The owner gets an up at the last known position, with zero delta, and no click follows.
  if (auto* h = p.owner.get(); h && isLive(h)) h->onPointerUp(eventFor(pointerId, p, p.lastPosition));
}

IPointerHandler* UiInput::tap(Vector2 screenPos, int pointerId) {
  pointerDown(pointerId, screenPos);
  return pointerUp(pointerId, screenPos);
}

// Taps the centre of the rect through the normal raycast, so a widget lying over that point
// receives the tap instead.
IPointerHandler* UiInput::tapObject(const GameObject& object) {
  auto* rt = object.getComponent<RectTransform>();
  return rt ? tap(rt->screenRect().center()) : nullptr;
}

InputField* UiInput::focused() const {
  auto* f = focused_.get();
  // The field may have stopped editing by itself; a reference to such a field counts as no focus.
  return f && f->isFocused() ? f : nullptr;
}

void UiInput::setFocus(InputField* field) {
  if (field == focused()) return;
  clearFocus();
  if (!field || !field->acceptsInput()) return;
  field->focused_ = true;
  field->focusedAt_ = Time::unscaledTime();
  focused_ = field;
}

void UiInput::clearFocus() {
  auto* f = focused();
  // Reset before endEdit(), so code run by it already sees no focus.
  focused_.reset();
  if (f) f->endEdit();
}

void UiInput::typeText(std::string_view utf8) {
  if (auto* f = focused()) {
    f->typeText(utf8);
    f->focusedAt_ = Time::unscaledTime();
  }
}

void UiInput::backspace() {
  if (auto* f = focused()) {
    f->backspace();
    f->focusedAt_ = Time::unscaledTime();
  }
}

bool UiInput::editKey(std::string_view key) {
  InputField* f = focused();
  if (!f) return false;
  if (key == "Backspace") f->backspace();
  else if (key == "Delete") f->deleteForward();
  else if (key == "Left") f->moveCaret(-1);
  else if (key == "Right") f->moveCaret(1);
  else if (key == "Home") f->setCaret(0);
  else if (key == "End") f->setCaret(f->length());
  else if (key == "Return" || key == "Keypad Enter") {
    // A field with nothing to submit to is done; a refused submit keeps the focus.
    if (!f->submit() && !f->submitButton) clearFocus();
  }
  else if (key == "Escape") clearFocus();
  else return false;
  f->focusedAt_ = Time::unscaledTime();  // the caret shows at once after a key
  return true;
}

}  // namespace eng::ui
