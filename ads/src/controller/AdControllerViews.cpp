// AdController: the banner and the MREC.
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "controller/AdControllerInternal.h"
#include "engine/platform/ScreenInfo.h"

using sdk::mediation::AdCallbacks;
using sdk::mediation::AdFormat;

namespace {

// Banner width for the case where isSmartBanner is off; a smart banner takes the screen width
// instead.
constexpr float kBannerDefaultWidth = 320;    // density-independent units
constexpr float kMrecWidth = 300;             // density-independent units
constexpr float kMrecHeight = 250;
constexpr float kBannerHeightFallback = 60;   // when the SDK reports no banner height
// Turns the banner height into the MREC's distance from the edge, with 30% of that height added as
// a gap: a height of 60 gives about 78.
constexpr float kBannerHeightOffsetFactor = 1.3f;

// Without a ScreenInfo service this falls back to a default ScreenState and makes the whole screen
// its safe area, so callers can do the same arithmetic in either case.
eng::ScreenState screenOf(const eng::World& world) {
  if (auto* s = world.service<eng::ScreenInfo>()) return s->state();
  eng::ScreenState s;
  s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  return s;
}

}  // namespace

// --- Requests -------------------------------------------------------------------------------

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
  // Recorded before the check below, so a refused call leaves two records: the Request and then
  // the Decision.
  recorder().add(ads::RecordKind::Request, std::string("ShowBannerAd ") + kindName(type) + " " + placement);
  // This test stands ahead of the switch, so useBannerAd being off refuses the MREC as well as the
  // banner.
  if (!AdConstants::shouldDisplayAds() || !useBannerAd) {
    recorder().add(ads::RecordKind::Decision, "view refused: ads off");
    return;
  }
  switch (type) {
    // Both types drive the one banner view. Whether it is adaptive was settled by isAdaptiveBanner
    // in InitializeBannerAds, not by the type passed here.
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE:
      warnUnknownPlacement(placement, AdFormat::Banner);
      ShowBanner(placement);
      break;
    case BannerAdTypes::NATIVE:
      warnUnknownPlacement(placement, AdFormat::MRec);
      ShowMRec(placement);
      break;
    // Accepted and recorded, but no view belongs to it.
    case BannerAdTypes::IDLE_NATIVE: break;
  }
}

// Not gated by the ads-off checks that ShowBannerAd makes, so a view already on screen can still
// be taken down after ads have been switched off.
void AdController::HideBannerAd(BannerAdTypes type) {
  recorder().add(ads::RecordKind::Request, std::string("HideBannerAd ") + kindName(type));
  switch (type) {
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE: HideBanner(); break;
    case BannerAdTypes::NATIVE: HideMRec(); break;
    case BannerAdTypes::IDLE_NATIVE: break;
  }
}

// Four conditions must hold together: a unit id, ads allowed at all, banners allowed, and an
// initialized SDK. An empty id is enough to keep the banner off.
bool AdController::IsBannerAdReadyToLoad() const {
  return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
         isSdkInitialized;
}

// Adds that no load is pending. ShowBanner and LoadBanner raise that flag; the loaded and
// load-failed handlers lower it.
bool AdController::IsBannerAdAvailable() const { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

// The MREC counterpart of IsBannerAdReadyToLoad, with its own unit id and its own switch,
// showNativeBannerAd.
bool AdController::IsMRecBannerAdReadToLoad() const {
  return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showNativeBannerAd &&
         isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() const { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

// --- Banner -----------------------------------------------------------------------------------

void AdController::InitializeBannerAds() {
  // A call made before isSdkInitialized is set does nothing and is not remembered, so this has to
  // run after SDK initialization.
  if (!useBannerAd || !IsBannerAdReadyToLoad()) return;
  eng::Log::info("-------- Initializing Banner ad --------");
  AdCallbacks cb;
  cb.loaded = onMain("banner loaded", [](AdController& c, const std::string&, const AdInfo& info) { c.onBannerLoaded(info); });
  cb.loadFailed = onMain("banner load_failed",
                         [](AdController& c, const std::string&, const ErrorInfo& e) { c.onBannerLoadFailed(e); });
  cb.clicked = onMain("banner clicked", [](AdController&, const std::string&, const AdInfo&) {
    eng::Log::info("-------- Banner ad clicked --------");
  });
  cb.revenuePaid = onMain("banner revenue", [](AdController& c, const std::string&, const AdInfo& info) {
    eng::Log::info("-------- Banner ad revenue paid --------");
    c.forwardRevenue("Banner", info);
  });
  // Subscribing comes before createView so that a result arriving as soon as the view exists still
  // finds its handler. The callbacks are moved away here, so cb must be complete by this point.
  subscribe(AdFormat::Banner, std::move(cb));

  const std::string unit = AdsIds::BannerAdUnitId();
  const float width = isSmartBanner ? static_cast<float>(screenOf(world()).width) : kBannerDefaultWidth;
  sdk().setViewWidth(AdFormat::Banner, unit, width);
  isBannerAdShowing = false;
  sdk().createView(AdFormat::Banner, unit, bannerPosition);
  // Starting value only; ShowBanner replaces it with the placement of the caller.
  sdk().setViewPlacement(AdFormat::Banner, unit, "Banner");
  if (isAdaptiveBanner) sdk().setViewExtraParameter(AdFormat::Banner, unit, "adaptive_banner", "true");
  // Only alpha differs between the two colours: 1 gives opaque black, 0 gives a fully transparent
  // background.
  sdk().setViewBackgroundColor(AdFormat::Banner, unit,
                               shouldHaveBannerBg ? eng::Color(0, 0, 0, 1) : eng::Color(0, 0, 0, 0));
}

void AdController::ShowBanner(const std::string& placement) {
  eng::Log::info("-------- Showing Banner ad --------");
  isBannerAdisbeingLoaded = true;
  const std::string unit = AdsIds::BannerAdUnitId();
  // Set ahead of showView so that the view appears under the caller's placement and not the
  // previous one.
  sdk().setViewPlacement(AdFormat::Banner, unit, placement);
  sdk().showView(AdFormat::Banner, unit);
}

void AdController::HideBanner() {
  isBannerAdShowing = false;
  eng::Log::info("-------- Hiding Banner ad --------");
  sdk().hideView(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

// Also the retry step: onBannerLoadFailed passes this method to invoke. It loads into the view
// made by InitializeBannerAds and does not create one.
void AdController::LoadBanner() {
  eng::Log::info("-------- Loading Banner ad --------");
  isBannerAdisbeingLoaded = true;
  sdk().loadView(AdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::onBannerLoaded(const AdInfo&) {
  reportAnalytics(BannerAdTypes::BANNER);
  eng::Log::info("-------- Banner ad loaded --------");
  isBannerAdisbeingLoaded = false;
  isBannerAdShowing = true;
  // Ends a run of failures, so the next failure counts as attempt 1 again.
  bannerRetryAttempt = 0;
}

void AdController::onBannerLoadFailed(const ErrorInfo& error) {
  eng::Log::info(std::string("-------- Banner ad failed to load with error code: ") + toString(error.code) + " --------");
  isBannerAdisbeingLoaded = false;
  isBannerAdShowing = false;
  // Counted before the delay is worked out, so the first failure asks retryDelay for attempt 1,
  // the second in a row for attempt 2, and so on until a load succeeds.
  ++bannerRetryAttempt;
  invoke(&AdController::LoadBanner, retryDelay(bannerRetryAttempt));
}

// --- MREC ---------------------------------------------------------------------------------------

void AdController::InitializeMRecAds() {
  // Only the unit id is checked here; ShowBannerAd applies the ads-off checks before it shows the
  // view.
  if (AdsIds::MRECBannerAdUnitId().empty()) return;
  eng::Log::info("-------- Initializing MRec Banner Ad  --------");
  AdCallbacks cb;
  cb.loaded = onMain("mrec loaded", [](AdController& c, const std::string&, const AdInfo& info) { c.onMRecLoaded(info); });
  cb.loadFailed =
      onMain("mrec load_failed", [](AdController& c, const std::string&, const ErrorInfo& e) { c.onMRecLoadFailed(e); });
  cb.clicked = onMain("mrec clicked", [](AdController&, const std::string&, const AdInfo&) {
    eng::Log::info("-------- MRec ad clicked --------");
  });
  cb.revenuePaid = onMain("mrec revenue", [](AdController& c, const std::string&, const AdInfo& info) {
    eng::Log::info("-------- MRec ad revenue paid --------");
    // MREC revenue goes out under the name "Native", in line with BannerAdTypes::NATIVE, which
    // stands for the MREC in this class.
    c.forwardRevenue("Native", info);
  });
  subscribe(AdFormat::MRec, std::move(cb));

  isMRECBannerAdShowing = false;
  const std::string unit = AdsIds::MRECBannerAdUnitId();
  // Either branch creates the view, and the placement is set only afterwards, when there is a view
  // to carry it.
  if (customMrecPosition)
    CreateMrecAtCustomPos();
  else
    sdk().createView(AdFormat::MRec, unit, NativeBannerPos);
  sdk().setViewPlacement(AdFormat::MRec, unit, "MRec");
}

// Centres the MREC horizontally and sets it off from the top or bottom edge. Sizes are scaled by
// the density d for the subtraction, then the result is divided by d again. With a safe area of
// 1080 by 2400, d = 3 and a banner height of 60, x = (1080 - 900) * 0.5 / 3 = 30; at the bottom, y
// = (2400 - 750) / 3 - 78 = 572 - 100 = 472, and at the top y = 78.
void AdController::CreateMrecAtCustomPos() {
  const eng::ScreenState screen = screenOf(world());
  const float d = sdk().screenDensity();
  const float w = screen.safeArea.width;
  const float h = screen.safeArea.height;
  float b = sdk().viewLayout(AdFormat::Banner, AdsIds::BannerAdUnitId()).height;
  if (b == 0) b = kBannerHeightFallback;
  // The banner height matters only when useBannerHeightForMrecOffset is set; otherwise the
  // configured mrecOffset is used as it stands.
  const float offset = useBannerHeightForMrecOffset ? kBannerHeightOffsetFactor * b : mrecOffset;
  const float x = (w - kMrecWidth * d) * 0.5f / d;
  const float y = MrecPosition == CustomMrecPos::Bottom ? (h - kMrecHeight * d) / d - offset : offset;
  sdk().createViewAt(AdFormat::MRec, AdsIds::MRECBannerAdUnitId(), x, y);
}

void AdController::ShowMRec(const std::string& placement) {
  const std::string unit = AdsIds::MRECBannerAdUnitId();
  // Leaves before any flag changes; otherwise the loading flag would stay raised with no callback
  // to lower it.
  if (unit.empty()) return;
  isMRECBannerAdShowing = false;
  isMRECBannerAdisbeingLoaded = true;
  eng::Log::warning("$$Tag: Showing MRec ");
  sdk().setViewPlacement(AdFormat::MRec, unit, placement);
  sdk().showView(AdFormat::MRec, unit);
}

void AdController::HideMRec() {
  isMRECBannerAdShowing = false;
  sdk().hideView(AdFormat::MRec, AdsIds::MRECBannerAdUnitId());
}

void AdController::onMRecLoaded(const AdInfo&) {
  reportAnalytics(BannerAdTypes::NATIVE);
  eng::Log::info("-------- MRec ad loaded --------");
  isMRECBannerAdisbeingLoaded = false;
  isMRECBannerAdShowing = true;
  mRecRetryAttempt = 0;
}

void AdController::onMRecLoadFailed(const ErrorInfo& error) {
  eng::Log::info(std::string("-------- MRec ad failed to load with error code: ") + toString(error.code) + " --------");
  isMRECBannerAdisbeingLoaded = false;
  isMRECBannerAdShowing = false;
  ++mRecRetryAttempt;
}
