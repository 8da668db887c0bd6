// The SDL platform end to end: a real SDL mouse event goes through the translation (window
// coordinates, top-left origin, to screen pixels, lower-left origin), InputRouter and
// UiInput's hit-testing, and clicks the button under it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../gfx/GlFixture.h"
#include "engine/platform/InputRouter.h"
#include "engine/ui/Button.h"

namespace {

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class SdlInput : public test::GlFixture {};

TEST_F(SdlInput, AMouseClickOnAButtonFiresItsOnClick) {
  auto& ctx = test::GlContext::get();
  auto* cv = canvas();
  // A button in the upper-left quarter: screen pixels (10..50, H-40..H-10), y up.
  auto* g = world.createObject("Button", cv);
  auto* rt = g->addComponent<eng::ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->anchoredPosition = {10, -10};
  rt->sizeDelta = {40, 30};
  g->addComponent<eng::ui::Image>();
  int clicks = 0;
  g->addComponent<eng::ui::Button>()->onClick.addListener([&] { ++clicks; });
  auto* other = world.createObject("Other", cv);
  other->addComponent<eng::ui::RectTransform>()->sizeDelta = {10, 10};
  other->addComponent<eng::ui::Image>();

  eng::InputRouter router(world, nullptr);
  auto deliver = [&] {
    std::vector<eng::PlatformEvent> events;
    ctx.platform->pollEvents(events);
    for (auto& e : events) router.handle(e);
    return events;
  };
  deliver();  // whatever the window produced on creation

  // SDL's y runs down from the top: the button's centre is 25 pixels from the top edge.
  pushMouse(SDL_MOUSEBUTTONDOWN, 30, 25);
  pushMouse(SDL_MOUSEBUTTONUP, 30, 25);
  const auto events = deliver();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].position.y, static_cast<float>(H - 25));
  EXPECT_EQ(clicks, 1);

  // The same point measured from the bottom would miss it.
  pushMouse(SDL_MOUSEBUTTONDOWN, 30, H - 25);
  pushMouse(SDL_MOUSEBUTTONUP, 30, H - 25);
  deliver();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
