/*
 * Puts the requested set of test ad views on screen and offers the same as the driver's "views"
 * query. Each call describes the whole set: showAdViews takes down the direct views it made
 * before, hides both mediation views, then makes what is asked for now. A world service carries
 * the state between calls: the ids of the direct views and a mediation request that waits for its
 * SDK. That request is finished by the service's afterUpdate, while direct views load from the
 * callback given to initialize.
 */
#include "ads/driver/AdViews.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/controller/AdController.h"
#include "ads/controller/AdsIds.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/platform/ScreenInfo.h"
#include "sdk/direct/DirectAdSdk.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace ads {
namespace {

using sdk::mediation::AdFormat;

constexpr float kBannerDefaultWidth = 320;  // density-independent units, as the controller sets it

// Both callers check that the mediation SDK is initialized first. The controller is looked up
// again here because a request that waited may run when it is no longer there.
void createMediationViews(eng::World& world, const AdViews& views) {
  AdController* c = AdController::instance.get();
  if (!c) return;
  auto& med = sdk::mediation::MediationSdk::of(world);
  if (views.mrec) {
    const std::string unit = AdsIds::MRECBannerAdUnitId();
    med.createView(AdFormat::MRec, unit, c->NativeBannerPos);
    med.showView(AdFormat::MRec, unit);
  }
  if (views.mediationBanner) {
    const std::string unit = AdsIds::BannerAdUnitId();
    float width = kBannerDefaultWidth;
    if (c->isSmartBanner)
      if (auto* s = world.service<eng::ScreenInfo>()) width = static_cast<float>(s->width());
    med.setViewWidth(AdFormat::Banner, unit, width);
    med.createView(AdFormat::Banner, unit, c->bannerPosition);
    med.showView(AdFormat::Banner, unit);
  }
}

// The direct views this helper made, so the next call can take them down, and the mediation
// views waiting for their SDK to start (a load before that fails).
struct ShownViews final : eng::WorldService {
  std::vector<sdk::direct::ViewId> direct;
  bool waiting = false;
  // Means something only while waiting is true; a later call replaces it.
  AdViews pending;
  void afterUpdate(eng::World& world) override {
    if (!waiting || !sdk::mediation::MediationSdk::of(world).isInitialized()) return;
    // Cleared before the views are made, so a request is served once and not again on every later
    // update.
    waiting = false;
    createMediationViews(world, pending);
  }
};

ShownViews& shown(eng::World& world) {
  if (auto* s = world.service<ShownViews>()) return *s;
  return world.addService(std::make_unique<ShownViews>());
}

}  // namespace

bool showAdViews(eng::World& world, const AdViews& views) {
  auto& direct = sdk::direct::DirectAdSdk::of(world);
  ShownViews& mine = shown(world);
  // The old set comes down before the controller check, so a call that returns false has already
  // removed it.
  for (auto v : mine.direct) direct.destroy(v);
  mine.direct.clear();
  auto& med = sdk::mediation::MediationSdk::of(world);
  med.hideView(AdFormat::Banner, AdsIds::BannerAdUnitId());
  med.hideView(AdFormat::MRec, AdsIds::MRECBannerAdUnitId());
  AdController* c = AdController::instance.get();
  // Direct views need no controller; only the mediation views take their positions from it.
  if ((views.mrec || views.mediationBanner) && !c) return false;

  if (views.banner || views.directMrec) {
    auto add = [&](sdk::direct::AdSize size, sdk::direct::AdPosition at) {
      mine.direct.push_back(direct.createView(sdk::direct::kTestBannerUnitId, size, at));
    };
    if (views.banner) add(direct.anchoredAdaptiveBanner(), sdk::direct::AdPosition::Bottom);
    if (views.directMrec) add(sdk::direct::DirectAdSdk::kMediumRectangle, sdk::direct::AdPosition::TopRight);
    // A load before the SDK has started fails: load once it has.
    auto load = [&world, ids = mine.direct] {
      // ids is a copy, since this may run after a later call has refilled mine.direct.
      for (auto v : ids) sdk::direct::DirectAdSdk::of(world).load(v);
    };
    if (direct.initialized()) load();
    else (void)direct.initialize(load);
  }
  // Cancels a request still waiting from an earlier call, which would otherwise add views this
  // call did not ask for.
  mine.waiting = false;
  if (views.mrec || views.mediationBanner) {
    if (med.isInitialized()) {
      createMediationViews(world, views);
    } else {
      med.initializeSdk();
      mine.waiting = true;
      mine.pending = views;
    }
  }
  return true;
}

void registerAdViewQuery() {
  eng::ScriptDriver::addQuery("views", [](const eng::Json& args) -> eng::Result<eng::Json> {
    eng::World* world = eng::World::current();
    if (!world) return eng::Result<eng::Json>::fail("views: no world");
    AdViews v;
    // A view added to AdViews needs an entry here, in the reply and in the member list at the end
    // of the registration.
    const std::pair<const char*, bool*> members[] = {
        {"banner", &v.banner}, {"mrec", &v.mrec}, {"directMrec", &v.directMrec}, {"mediationBanner", &v.mediationBanner}};
    for (auto& [key, value] : args.items()) {
      if (key == "query" || key == "label" || key == "comment") continue;
      bool* target = nullptr;
      for (const auto& [name, field] : members)
        if (key == name) target = field;
      // A misspelt member fails instead of being ignored; one left out keeps the value AdViews
      // starts with.
      if (!target) return eng::Result<eng::Json>::fail("views: unknown member \"" + key + "\"");
      if (!value.is_boolean()) return eng::Result<eng::Json>::fail("views: \"" + key + "\" must be true or false");
      *target = value.get<bool>();
    }
    if (!showAdViews(*world, v)) return eng::Result<eng::Json>::fail("views: no ad controller in the scene for the mediation views");
    return eng::Json{{"banner", v.banner}, {"mrec", v.mrec}, {"directMrec", v.directMrec}, {"mediationBanner", v.mediationBanner}};
  }, {"banner", "mrec", "directMrec", "mediationBanner"});
}

}  // namespace ads
