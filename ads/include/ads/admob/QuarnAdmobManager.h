// QuarnAdmobManager: the ads package's direct banner manager: one bottom banner (an anchored
// adaptive banner at full width) on the direct ad SDK, requested when the SDK has started and
// kept loaded but hidden until ShowBanner. The package facade AdsManager routes the bottom
// banner here unless the country lookup found Russia; "ads off" (AdConstants::disableAds)
// destroys the banner; the analytics manager starts it once the remote settings are in.
// A ShowBanner before the SDK has started and requested the banner is ignored, not kept for
// later (the start-up banner asks in the same moment the start begins, so outside Russia it
// shows nothing): a banner shown that way would stay up for the whole run with nothing to
// hide it.
// The banner unit is AdsIds::AdmobBannerKey. The first manager created is the instance; the
// object is not kept across scene loads by this code.
#pragma once
#include "ads/admob/DirectView.h"
#include "ads/controller/AdLinks.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class QuarnAdmobManager : public eng::Component, public IDirectBannerManager {
 public:
  static inline eng::Ref<QuarnAdmobManager> instance;

  void Awake() override;
  void OnDestroy() override;

  void InitializeAdMob() override;
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner() override;
  // A banner view exists (requested and not destroyed).
  bool hasBannerView() const { return banner_.exists(); }
  sdk::direct::ViewId bannerView() const { return banner_.id(); }

  static void Bind(eng::TypeBuilder<QuarnAdmobManager>& t);

 private:
  ads::DirectView banner_{"Banner", ads::DirectView::Shape::AdaptiveBanner, sdk::direct::AdPosition::Bottom};
};
