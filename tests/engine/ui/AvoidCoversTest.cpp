// AvoidCovers on a 1000 x 1000 pixel canvas: a rect already clear is left alone; a card under
// a cover moves beside it, and shrinks evenly where the free part is too small; a stretched
// page gives up its extra size down to its minimum before it shrinks, and then fills the free
// part; contentOnly keeps the page's own rect; the reserved edges are kept off.
#include <gtest/gtest.h>

#include "engine/ui/AvoidCovers.h"
#include "UiFixture.h"

namespace {

using eng::ui::Rect;
using test::rectNear;

class AvoidCoversTest : public test::UiFixture {
 protected:
  void SetUp() override { root = canvas(); }
  eng::ui::AvoidCovers* avoid(eng::GameObject* g) { return g->addComponent<eng::ui::AvoidCovers>(); }
  eng::GameObject* page(const char* name) {
    auto* g = world.createObject(name, root);
    g->addComponent<eng::ui::RectTransform>()->stretch();
    return g;
  }
  eng::GameObject* root = nullptr;
};

TEST_F(AvoidCoversTest, ACardMovesBesideACoverAndShrinksOnlyWhereItMust) {
  auto* card = box(root, "Card", {300, 300, 400, 400});
  avoid(card)->margin = 0;
  EXPECT_TRUE(rectNear(rt(card).screenRect(), {300, 300, 400, 400})) << "nothing over it";

  ui().setCovers({{0, 500, 450, 500}});  // the upper left, as a corner MREC
  EXPECT_TRUE(rectNear(rt(card).screenRect(), {450, 300, 400, 400})) << "right of the cover, at full size";

  ui().setCovers({{0, 400, 800, 600}});  // 200 px free on the right, 400 below
  EXPECT_TRUE(rectNear(rt(card).screenRect(), {300, 0, 400, 400})) << "below it: the larger fit";

  ui().setCovers({{0, 300, 800, 700}});  // 200 x 1000 on the right, 1000 x 300 below
  const Rect r = rt(card).screenRect();
  EXPECT_NEAR(r.width, 300, 1e-3f) << "shrunk evenly to the 300 px below";
  EXPECT_NEAR(r.height, 300, 1e-3f);
  EXPECT_LE(r.yMax(), 300.001f);

  ui().setCovers({});
  ui().setBottomCover(100);  // a banner along the bottom edge
  rt(card).anchoredPosition = {300, 50};
  EXPECT_TRUE(rectNear(rt(card).screenRect(), {300, 100, 400, 400})) << "above the banner";
}

TEST_F(AvoidCoversTest, AStretchedPageGivesUpItsExtraSizeThenShrinksAndFills) {
  auto* g = page("Page");
  auto* a = avoid(g);
  a->margin = 0;
  a->minSize = {600, 800};
  auto* corner = box(g, "TopLeftButton", {0, 0, 100, 100});
  rt(corner).anchorMin = rt(corner).anchorMax = rt(corner).pivot = {0, 1};
  rt(corner).anchoredPosition = {0, 0};

  ui().setCovers({{0, 700, 300, 300}});
  // 700 x 1000 on the right: the page narrows to it at full scale.
  EXPECT_TRUE(rectNear(rt(g).screenRect(), {300, 0, 700, 1000}));
  EXPECT_TRUE(rectNear(rt(corner).screenRect(), {300, 900, 100, 100})) << "the corner control clears the cover";

  ui().setCovers({{0, 500, 500, 500}});
  // 500 x 1000 on the right keeps more of the page (500 / 600) than 1000 x 500 below
  // (500 / 800); the page fills the free part at that scale.
  EXPECT_TRUE(rectNear(rt(g).screenRect(), {500, 0, 500, 1000}, 1e-2f));
  EXPECT_NEAR(rt(corner).screenRect().width, 100 * 500.0f / 600, 1e-2f) << "its controls shrink with it";
  EXPECT_NEAR(rt(corner).screenRect().yMax(), 1000, 1e-2f) << "still in the page's corner";
}

TEST_F(AvoidCoversTest, ContentOnlyKeepsTheBackdropAndTheReserveKeepsEdgesFree) {
  auto* g = page("Backdrop");
  auto* a = avoid(g);
  a->margin = 0;
  a->contentOnly = true;
  a->minSize = {1000, 1000};
  auto* button = box(g, "Button", {450, 0, 100, 100});
  ui().setBottomCover(200);
  EXPECT_TRUE(rectNear(rt(g).screenRect(), {0, 0, 1000, 1000})) << "the backdrop still covers the screen";
  EXPECT_NEAR(rt(button).screenRect().y, 200, 1e-2f) << "its content is raised over the banner";

  ui().setBottomCover(0);
  auto* card = box(root, "Card", {300, 0, 400, 300});
  auto* c = avoid(card);
  c->margin = 0;
  c->reserveMin = {0, 150};
  EXPECT_TRUE(rectNear(rt(card).screenRect(), {300, 150, 400, 300})) << "off the reserved bottom edge";
}

}  // namespace
