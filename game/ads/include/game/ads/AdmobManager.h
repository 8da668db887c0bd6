// AdmobManager: the game's direct banner manager on the direct ad SDK: a bottom banner (an
// anchored adaptive banner at full width) and an MREC in the top-right corner, each requested
// when the SDK has started and kept loaded but hidden until shown. The game's facade shows
// its banner unless the country lookup found Russia. Nothing in the game starts it: a scene
// binding calls InitializeAdMob (until then AdsFunctions::ShowBanner finds no view and shows
// nothing). The first manager created is the instance; not kept across scene loads.
#pragma once
#include <string>

#include "ads/admob/DirectView.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class AdmobManager : public eng::Component {
 public:
  static inline eng::Ref<AdmobManager> instance;

  std::string bannerAdUnitId = sdk::direct::kTestBannerUnitId;  // the direct SDK's test unit
  std::string mrecAdUnitId = sdk::direct::kTestBannerUnitId;

  void Awake() override;
  void OnDestroy() override;

  void InitializeAdMob();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestMRECAd();
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();
  bool hasBannerView() const { return banner_.exists(); }
  bool hasMrecView() const { return mrec_.exists(); }
  sdk::direct::ViewId bannerView() const { return banner_.id(); }
  sdk::direct::ViewId mrecView() const { return mrec_.id(); }

  static void Bind(eng::TypeBuilder<AdmobManager>& t);

 private:
  ads::DirectView banner_{"Banner", ads::DirectView::Shape::AdaptiveBanner, sdk::direct::AdPosition::Bottom};
  ads::DirectView mrec_{"MREC", ads::DirectView::Shape::MediumRectangle, sdk::direct::AdPosition::TopRight};
};
