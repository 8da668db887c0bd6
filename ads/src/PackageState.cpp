/*
 * Joins the ads package's parts through function links and returns its static state to a fresh
 * run. The links look up the controller when they are called, so they can be installed before one
 * exists and keep working when it is replaced. A reset clears settings, instances and links, then
 * installs the links again.
 */
#include "ads/PackageState.h"

#include <variant>

#include "ads/admob/AdsManager.h"
#include "ads/admob/QuarnAdmobManager.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/constants/SettingsLinks.h"
#include "ads/controller/AdController.h"
#include "ads/controller/AdLinks.h"
#include "ads/controller/AdsIds.h"
#include "ads/core/DeviceIdentifier.h"
#include "ads/core/EndpointSettings.h"
#include "ads/country/CountryChecker.h"
#include "ads/rateus/InappReviewManager.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "ads/remote/RemoteLinks.h"
#include "ads/attribution/TenjinSdkInitializer.h"
#include "ads/session/QuarnSessionAnalyticsManager.h"
#include "engine/core/GameObject.h"

namespace ads {

void linkPackage() {
  AdLinks::startupBanner = [](const std::string& placement) { AdsManager::ShowBannerAD(placement); };
  // Finds or adds, so repeated calls for one object give the same component; the caller sees only
  // the IRateMenu interface.
  AdLinks::reviewManager = [](eng::GameObject& object) -> eng::Ref<IRateMenu> {
    auto* review = object.getComponent<InappReviewManager>();
    if (!review) review = object.addComponent<InappReviewManager>();
    return eng::refTo<IRateMenu>(review);
  };
  SettingsLinks::destroyControllerBanner = [] {
    if (AdController* c = AdController::instance.get()) c->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
  };
  RemoteLinks::fetch = [](const std::string& key, QuarnRemoteConfig::FieldRef field) {
    // The field's pointer type picks the value type, and its current value goes in as the
    // fallback: Rate_us_popup at 60 stays 60 when its key is missing. The pointer must not be
    // null.
    std::visit([&](auto* f) { *f = QuarnAnalysisManager::FetchValue(key, *f); }, field);
  };
  RemoteLinks::deviceIdentifier = [] {
    // Without a controller the device's own identifier is used, so matching against deviceIds
    // still works.
    const AdController* controller = AdController::instance.get();
    return controller ? controller->deviceIdentifier() : deviceUniqueIdentifier();
  };
}

void resetPackageState() {
  // The settings.
  AdConstants::resetToDefaults();
  QuarnRemoteConfig::resetToDefaults();
  CountryChecker::resetStaticState();
  EndpointSettings::reset();
  // The controller, its events and the ad ids.
  AdController::resetStaticState();
  AdsIds::clear();
  // The facades' instances and events.
  QuarnAnalysisManager::Instance.reset();
  QuarnAdmobManager::instance.reset();
  QuarnSessionAnalyticsManager::resetStaticState();
  TenjinSdkInitializer::initializer.reset();
  // The links, then the wiring again.
  AdLinks::reset();
  SettingsLinks::reset();
  RemoteLinks::reset();
  // Has to follow the three link resets, which would otherwise clear what it installs.
  linkPackage();
}

}  // namespace ads
