// The overlay's banner as the real UI renderer draws it, read back from an offscreen GLES
// context: a light "Test Ad" strip along the bottom while the banner shows, nothing after.
#include <gtest/gtest.h>

#include <memory>

#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/gfx/GlFixture.h"
#include "engine/platform/ScreenInfo.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using BT = AdController::BannerAdTypes;
using test::GlContext;

TEST(OverlayPixels, TheBannerIsDrawnAlongTheBottomWithItsLabel) {
  if (!GlContext::get().renderer) GTEST_SKIP() << "no GLES 3 context: " << GlContext::get().error;
  constexpr int W = GlContext::kWidth, H = GlContext::kHeight;
  AdsHarness h;
  h.world.addService(std::make_unique<eng::ScreenInfo>(eng::ScreenState{W, H, {}, 1}));
  eng::ui::UiSystem::of(h.world).setScreen({W, H, {}, 1});
  h.world.createObject("AdOverlay")->addComponent<QuarnAdOverlay>();
  AdController* c = h.ready([](AdController& a) {
    a.bannerPosition = sdk::mediation::ViewAnchor::BottomCenter;
    a.isSmartBanner = true;  // as wide as the screen: 160 units at density 1
  });
  auto frame = [&] {
    auto& r = *GlContext::get().renderer;
    r.render(h.world, W, H);
    auto img = r.capture();
    EXPECT_TRUE(img.isOk()) << img.error();
    return img.isOk() ? std::move(img.value()) : eng::gfx::PixelImage(W, H);
  };
  // Ink darker than the strip inside the banner's 50-pixel band: the label.
  auto inked = [](const eng::gfx::PixelImage& img) {
    int n = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < W; ++x) n += test::brightness(img.atScreen(x, y)) < 450 ? 1 : 0;
    return n;
  };

  const eng::gfx::PixelImage before = frame();
  c->ShowBannerAd(BT::BANNER, "Banner");
  h.run(0.05);
  const eng::gfx::PixelImage shown = frame();
  EXPECT_GT(test::brightness(shown.atScreen(4, 4)), 650) << "the strip's light background";
  EXPECT_GT(test::brightness(shown.atScreen(W - 4, 45)), 650);
  EXPECT_EQ(shown.atScreen(W / 2, 60), before.atScreen(W / 2, 60)) << "nothing above its 50 pixels";
  EXPECT_GT(inked(shown), 20) << "\"Test Ad\" is written on it";

  c->HideBannerAd(BT::BANNER);
  h.run(0.05);
  const eng::gfx::PixelImage hidden = frame();
  EXPECT_EQ(hidden.atScreen(4, 4), before.atScreen(4, 4));
  EXPECT_EQ(hidden.atScreen(W / 2, 25), before.atScreen(W / 2, 25));
}

}  // namespace
}  // namespace adstest
