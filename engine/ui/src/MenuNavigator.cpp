/*
 * Moves a focus among a menu's widgets by keys or stick and presses the focused one. Each Update
 * turns input into one direction, which steps a focused slider or picks another widget, and then
 * handles a confirm press. The widgets in reach are gathered afresh when needed, so focused_ may
 * point at one since covered or switched off; move, confirm and placeMark each check it before
 * use.
 */
#include "engine/ui/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WantsPointer.h"

namespace eng::ui {

namespace {

Rect screenRectOf(const Selectable& s) {
  auto* rt = s.getComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

bool anyDown(const InputState& in, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (in.keyDown(k)) return true;
  return false;
}

}  // namespace

void MenuNavigator::Bind(TypeBuilder<MenuNavigator>& t) {
  t.field("focusMark", &MenuNavigator::focusMark, "frame laid over the focused widget")
      .field("markPadding", &MenuNavigator::markPadding, "canvas units around the widget")
      .field("repeatDelay", &MenuNavigator::repeatDelay, "real seconds before a held direction repeats")
      .field("repeatEvery", &MenuNavigator::repeatEvery, "real seconds between repeats")
      .field("panelsOnly", &MenuNavigator::panelsOnly, "moves the focus only while a panel that covers play is up (a HUD)")
      .method("Confirm", &MenuNavigator::confirm);
}

// Lists the widgets from top to bottom, then left to right, since move takes the first as the
// starting focus.
std::vector<Selectable*> MenuNavigator::candidates() const {
  UiSystem& ui = UiSystem::of(world());
  // The topmost panel that covers play has the focus to itself; one outside this
  // navigator's tree is another navigator's.
  const GameObject* scope = &gameObject();
  if (const WantsPointer* top = ui.topPanel()) {
    bool mine = false;
    for (const Transform* t = &top->transform(); t && !mine; t = t->parent()) mine = &t->gameObject() == scope;
    if (!mine) return {};
    scope = &top->gameObject();
  } else if (panelsOnly) {
    return {};
  }
  std::vector<Selectable*> all;
  scope->getComponentsInChildren(all);
  auto& input = ui.input();
  std::vector<Selectable*> out;
  for (Selectable* s : all) {
    if (!s->acceptsInput()) continue;
    const Rect r = screenRectOf(*s);
    if (r.isEmpty()) continue;
    // Reachable: a tap at its centre would land on it, not on a panel over it.
    if (input.raycast(r.center()).handler.get() != static_cast<IPointerHandler*>(s)) continue;
    out.push_back(s);
  }
  std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
    const Vector2 ca = screenRectOf(*a).center(), cb = screenRectOf(*b).center();
    if (std::fabs(ca.y - cb.y) > 1) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

void MenuNavigator::focus(Selectable* s) { focused_ = Ref<Selectable>(s); }

namespace {
constexpr float kMarkEdge = 6;             // canvas units
constexpr int kMarkAbove = 1000;           // sort orders above this navigator's canvas
const Color kMarkColour{1, 0.85f, 0.2f, 1};
}  // namespace

void MenuNavigator::Start() {
  if (focusMark) return;
  World& w = world();
  GameObject* mark = w.createObject("FocusMark", &gameObject());
  mark->addComponent<RectTransform>();
  // Its own canvas, so it shows over a panel that sorts above the rest of this one (pause).
  auto* c = mark->addComponent<Canvas>();
  c->overrideSorting = true;
  const Canvas* own = gameObject().getComponentInParent<Canvas>();
  c->sortOrder = (own ? own->effectiveSortOrder() : 0) + kMarkAbove;
  const struct {
    const char* name;
    // Each edge stretches along one side: Top's anchors span the full width, so a size of 0 adds
    // nothing to it, and its pivot at 1 hangs it down from the upper border, inside the frame.
    Vector2 min, max, pivot, size;
  } edges[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, kMarkEdge}},
               {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kMarkEdge}},
               {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {kMarkEdge, 0}},
               {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {kMarkEdge, 0}}};
  for (const auto& e : edges) {
    GameObject* g = w.createObject(e.name, mark);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchorMin = e.min;
    rt->anchorMax = e.max;
    rt->pivot = e.pivot;
    rt->sizeDelta = e.size;
    auto* img = g->addComponent<Image>();
    img->color = kMarkColour;
    // The frame sorts above the widgets, so as a raycast target it could take taps meant for them
    // and fail the reach test in candidates.
    img->raycastTarget = false;
  }
  mark->setActive(false);
  focusMark = Ref<GameObject>(mark);
}

bool MenuNavigator::move(Vector2 dir) {
  const auto options = candidates();
  if (options.empty()) {
    focus(nullptr);
    return false;
  }
  Selectable* from = focused_.get();
  // Without a reachable focus to start from, the first widget takes it whatever the direction;
  // Update relies on this when it passes a zero direction.
  if (!from || std::find(options.begin(), options.end(), from) == options.end()) {
    focus(options.front());
    return true;
  }
  const Vector2 c = screenRectOf(*from).center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : options) {
    if (s == from) continue;
    const Vector2 d = screenRectOf(*s).center() - c;
    const float along = d.x * dir.x + d.y * dir.y;
    // Drops widgets behind the focused one or level with it.
    if (along <= 1) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    if (across > along * 2) continue;  // more than about 63 degrees off the direction
    // Sideways distance counts double. Moving right, a widget 100 to the right and 40 up scores
    // 100 + 80 = 180 and loses to one 150 straight ahead.
    const float score = along + across * 2;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (!best) return false;
  focus(best);
  return true;
}

void MenuNavigator::confirm() {
  // Buttons and toggles are clicked directly, without a pointer. A field takes the keyboard focus
  // instead, which keeps Update idle until its edit ends.
  Selectable* s = focused_.get();
  if (!s || !s->acceptsInput()) return;
  if (auto* b = dynamic_cast<Button*>(s)) b->click();
  else if (auto* t = dynamic_cast<Toggle*>(s)) t->click();
  else if (auto* f = dynamic_cast<InputField*>(s)) UiSystem::of(world()).input().setFocus(f);
}

// Combines a key that went down this frame (edge) with where the move axis points now (held). A
// new held direction steps once and restarts the repeat clock; an unchanged one steps again only
// after the delay.
Vector2 MenuNavigator::readDirection() {
  auto& in = InputState::of(world());
  Vector2 edge;
  if (anyDown(in, {"Up", "W", "Pad Up"})) edge = {0, 1};
  else if (anyDown(in, {"Down", "S", "Pad Down"})) edge = {0, -1};
  else if (anyDown(in, {"Left", "A", "Pad Left"})) edge = {-1, 0};
  else if (anyDown(in, {"Right", "D", "Pad Right"})) edge = {1, 0};
  // The stick (and held keys, through the move axis): the strongest axis past half way.
  Vector2 held;
  // One axis wins, the vertical on a tie: (0.7, 0.7) reads as up, (0.8, 0.6) as right.
  if (std::fabs(in.move.y) >= 0.5f && std::fabs(in.move.y) >= std::fabs(in.move.x)) held = {0, in.move.y > 0 ? 1.0f : -1.0f};
  else if (std::fabs(in.move.x) >= 0.5f) held = {in.move.x > 0 ? 1.0f : -1.0f, 0};
  const float dt = Time::unscaledDeltaTime();
  if (!(held == heldDir_)) {
    heldDir_ = held;
    heldFor_ = 0;
    nextRepeat_ = repeatDelay;
    if (edge.x == 0 && edge.y == 0) edge = held;  // a fresh push of the stick
    return edge;
  }
  if (edge.x != 0 || edge.y != 0) return edge;
  if (held.x == 0 && held.y == 0) return {};
  heldFor_ += dt;
  if (heldFor_ < nextRepeat_) return {};
  // heldFor_ keeps running from the first push while the threshold moves on: with a delay of 0.4
  // and 0.1 between, repeats fall due at 0.4, 0.5 and 0.6, and a late frame does not put off the
  // later ones.
  nextRepeat_ += repeatEvery;
  return held;
}

void MenuNavigator::Update() {
  auto& in = InputState::of(world());
  // Typing into a field: the keys are the field's.
  if (UiSystem::of(world()).input().focused()) return;
  // A HUD's navigator sleeps in play: the keys and the stick walk the child then.
  if (panelsOnly && !UiSystem::of(world()).panelUp()) {
    focus(nullptr);
    // Makes a stick still pushed when a panel opens count as a fresh push.
    heldDir_ = {};
    return;
  }
  const Vector2 dir = readDirection();
  if (dir.x != 0 || dir.y != 0) {
    auto* slider = dynamic_cast<Slider*>(focused_.get());
    // Left and right belong to a focused slider, so only up and down leave it. A range of 0 to 5
    // moves by 0.5, or by 1 with whole numbers.
    if (slider && dir.y == 0 && slider->acceptsInput()) {
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
      slider->setValue(slider->value() + dir.x * step);
    } else {
      move(dir);
    }
  }
  if (anyDown(in, {"Action", "Return", "Space"})) {
    const auto options = candidates();
    // The first press only shows where the focus is.
    if (std::find(options.begin(), options.end(), focused_.get()) == options.end()) move({});
    else confirm();
  }
}

void MenuNavigator::placeMark() {
  auto* mark = focusMark.get();
  if (!mark) return;
  Selectable* s = focused_.get();
  // A focused widget that stops taking input hides the mark but keeps the focus, so the mark can
  // return with it.
  const bool show = s && s->acceptsInput();
  if (mark->activeSelf() != show) mark->setActive(show);
  if (!show) return;
  auto* target = s->getComponent<RectTransform>();
  auto* rt = mark->getComponent<RectTransform>();
  if (!target || !rt) return;
  // The mark hangs from this canvas's lower-left corner, in its units.
  const Rect r = target->canvasRect();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  // With a padding of 8, a widget at x 100 and 200 wide gets a mark at 92 that is 216 wide.
  rt->anchoredPosition = {r.x - markPadding, r.y - markPadding};
  rt->sizeDelta = {r.width + 2 * markPadding, r.height + 2 * markPadding};
}

}  // namespace eng::ui
