/*
 * Keeps one banner view of the direct ad SDK, addressed by id_, whose validity tells whether a
 * view exists. request() replaces the view and starts a hidden load, show() and hide() change its
 * visibility, and destroy() ends it. initializeDirectSdk() starts the SDK, and its callback marks
 * the point where a first request can be made.
 */
#include "ads/admob/DirectView.h"

#include "ads/constants/AdConstants.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/Log.h"

namespace ads {

using sdk::direct::DirectAdSdk;

void DirectView::request(eng::World& world, const std::string& unitId) {
  DirectAdSdk& sdk = DirectAdSdk::of(world);
  // A repeated request would otherwise leave the earlier view alive with no id to reach it by.
  if (id_.valid()) sdk.destroy(id_);
  const sdk::direct::AdSize size =
      shape_ == Shape::AdaptiveBanner ? sdk.anchoredAdaptiveBanner() : DirectAdSdk::kMediumRectangle;
  id_ = sdk.createView(unitId, size, position_);
  sdk::direct::BannerEvents events;
  // The callbacks hold a copy of the label, not this object, so they stay valid if the DirectView
  // goes first.
  const std::string label = label_;
  events.loaded = [label] { eng::Log::info(label + " loaded."); };
  events.loadFailed = [label](const std::string& message) { eng::Log::error(label + " failed to load: " + message); };
  events.fullScreenOpened = [label] { eng::Log::info(label + " opened full screen content."); };
  events.fullScreenClosed = [label] { eng::Log::info(label + " closed full screen content."); };
  events.paid = [label](std::int64_t value, const std::string& currency) {
    eng::Log::info(label + " paid: " + std::to_string(value) + " " + currency);
  };
  sdk.subscribe(id_, std::move(events));
  sdk.load(id_);
  // Keeps the requested view out of sight until show() is called, which also checks that ads are
  // enabled.
  sdk.hide(id_);
}

void DirectView::show(eng::World& world) {
  if (!id_.valid()) {
    eng::Log::info(label_ + " show ignored: no view yet (the direct ad SDK has not started, or the view was destroyed).");
    return;
  }
  if (AdConstants::shouldDisplayAds()) DirectAdSdk::of(world).show(id_);
}

void DirectView::hide(eng::World& world) {
  if (id_.valid()) DirectAdSdk::of(world).hide(id_);
}

void DirectView::destroy(eng::World& world) {
  if (!id_.valid()) return;
  DirectAdSdk::of(world).destroy(id_);
  // With the id cleared, later show, hide and destroy calls do nothing to the SDK.
  id_ = {};
}

bool initializeDirectSdk(eng::World& world, std::function<void()> started) {
  if (CountryChecker::russiaCountry) return false;
  eng::Log::info("Initializing AdMob...");
  auto st = DirectAdSdk::of(world).initialize([started = std::move(started)] {
    eng::Log::info("AdMob initialized.");
    if (started) started();
  });
  if (!st) eng::Log::error("AdMob initialization failed: " + st.error());
  return st.isOk();
}

}  // namespace ads
