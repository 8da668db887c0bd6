// A world with a known screen and helpers that build canvases and widgets in code.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Recorder.h"

namespace test {

// Compares two rects field by field, and a failure prints both. The limit is inclusive, and a NaN
// in either rect fails, since no comparison with it is true.
inline ::testing::AssertionResult rectNear(const eng::ui::Rect& got, const eng::ui::Rect& want, float eps = 1e-3f) {
  auto near = [&](float a, float b) { return std::fabs(a - b) <= eps; };
  if (near(got.x, want.x) && near(got.y, want.y) && near(got.width, want.width) && near(got.height, want.height))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect (" << got.x << ", " << got.y << ", " << got.width << ", "
                                       << got.height << "), want (" << want.x << ", " << want.y << ", "
                                       << want.width << ", " << want.height << ")";
}

// Base for the UI tests. The world comes from WorldFixture, and the UI system and its input are
// looked up from that world on each call.
class UiFixture : public ::testing::Test, public WorldFixture {
 protected:
  UiFixture() { setScreen(1000, 1000); }

  eng::ui::UiSystem& ui() { return eng::ui::UiSystem::of(world); }
  eng::ui::UiInput& input() { return ui().input(); }
  // Can be called again in the middle of a test to act out a resize or a turn. Leaving out `safe`
  // passes an empty rect.
  void setScreen(int w, int h, eng::ui::Rect safe = {}, float density = 1) {
    ui().setScreen({w, h, safe, density});
  }

  // A root canvas whose units are screen pixels.
  eng::GameObject* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto* g = world.createObject(name);
    auto* c = g->addComponent<eng::ui::Canvas>();
    c->scaleMode = eng::ui::CanvasScaleMode::ConstantPixelSize;
    c->sortOrder = sortOrder;
    g->addComponent<eng::ui::RectTransform>();
    return g;
  }

  // A child whose rect is `r` in its parent's units, measured from the parent's lower-left.
  eng::GameObject* box(eng::GameObject* parent, const std::string& name, eng::ui::Rect r) {
    auto* g = world.createObject(name, parent);
    auto* rt = g->addComponent<eng::ui::RectTransform>();
    // With anchors and pivot at the lower-left corner, anchoredPosition is the rect's corner and
    // sizeDelta its size, so `r` can be copied over unchanged.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return g;
  }

  // The object must have a RectTransform, because the pointer is dereferenced without a check.
  eng::ui::RectTransform& rt(eng::GameObject* g) { return *g->getComponent<eng::ui::RectTransform>(); }
};

}  // namespace test
