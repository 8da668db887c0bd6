/*
 * Keeps the world's list of open panels and answers which one is on top and which objects keys may
 * reach. Panels report themselves through panelOpened() and panelClosed(), which also keep
 * InputState's panel flag in step. openPanels() sorts the active ones from back to front on
 * demand, and topPanel() and keysReach() build on that order. Text width is estimated here when no
 * measuring function is set.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/WantsPointer.h"

namespace eng::ui {

UiSystem& UiSystem::of(World& world) {
  if (auto* s = world.service<UiSystem>()) return *s;
  return world.addService(std::make_unique<UiSystem>(world));
}

float UiSystem::textWidth(std::string_view utf8, float fontSize) const {
  if (measure_) return measure_(utf8, fontSize);
  float w = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = utf8::sequenceLength(utf8, i);
    // Sequences of three bytes or more count as a full em, shorter ones as 0.55: "ab" at size 20
    // gives 22.
    w += fontSize * (n >= 3 ? 1.0f : 0.55f);
    // A zero length still advances one byte, or the loop would never end.
    i += n ? n : 1;
  }
  return w;
}

void UiSystem::panelOpened(WantsPointer& panel) {
  // Dropping an earlier entry first keeps the panel listed once.
  panelClosed(panel);
  panels_.emplace_back(&panel);
  InputState::of(world_).setPanelUp(true);
}

void UiSystem::panelClosed(WantsPointer& panel) {
  // Expired references go too, so they cannot hold the panel flag up.
  std::erase_if(panels_, [&](const Ref<WantsPointer>& r) { return !r.get() || r.get() == &panel; });
  if (auto* in = world_.service<InputState>()) in->setPanelUp(!panels_.empty());
}

namespace {

// Depth-first draw position of every object, as the UI renderer and hit-testing walk them.
void number(GameObject& o, std::map<const GameObject*, int>& at, int& next) {
  at[&o] = next++;
  for (auto* c : o.transform().children()) number(c->gameObject(), at, next);
}

int sortOrderOf(const GameObject& o) {
  const Canvas* c = o.getComponentInParent<Canvas>();
  return c ? c->effectiveSortOrder() : 0;
}

}  // namespace

std::vector<WantsPointer*> UiSystem::openPanels() const {
  std::vector<WantsPointer*> out;
  for (const auto& r : panels_)
    if (auto* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
  if (out.size() < 2) return out;
  std::map<const GameObject*, int> at;
  int next = 0;
  world_.forEachObject([&](GameObject& o) {
    if (!o.transform().parent()) number(o, at, next);
  });
  std::stable_sort(out.begin(), out.end(), [&](WantsPointer* a, WantsPointer* b) {
    const int sa = sortOrderOf(a->gameObject()), sb = sortOrderOf(b->gameObject());
    if (sa != sb) return sa < sb;
    // Equal sort orders fall back to draw position; the panel drawn last ends up at the back of
    // the list, where topPanel() takes it.
    return at[&a->gameObject()] < at[&b->gameObject()];
  });
  return out;
}

WantsPointer* UiSystem::topPanel() const {
  const auto open = openPanels();
  return open.empty() ? nullptr : open.back();
}

bool UiSystem::keysReach(const GameObject& object) const {
  if (panels_.empty()) return true;
  const WantsPointer* top = topPanel();
  // Listed panels that are all inactive block no keys.
  if (!top) return true;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &top->gameObject()) return true;
  return false;
}

void UiSystem::closeTaskPanels() {
  // Works on a copy, because deactivating a panel can call panelClosed() and erase from panels_
  // during the loop.
  std::vector<Ref<WantsPointer>> open = panels_;
  for (auto& r : open)
    if (auto* p = r.get(); p && p->taskPanel) p->gameObject().setActive(false);
}

}  // namespace eng::ui
