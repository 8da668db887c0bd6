/*
 * Holds the ad package's process-wide switches and small queries. Choices that must outlive a run,
 * such as ads off or app rated, sit in the key-value store; the rest are plain statics that
 * resetToDefaults() restores without touching the store. Queries that need a service go through
 * the current world and answer false when there is none.
 */
#include "ads/constants/AdConstants.h"

#include "ads/constants/SettingsLinks.h"
#include "engine/core/MemoryPressure.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/android/PackageManager.h"

void AdConstants::EnableGC() {
  // What GarbageMemoryManager does at high water: the unused caches, then the freed heap.
  if (eng::World* world = eng::World::current()) {
    eng::MemoryPressure::of(*world).releaseUnused();
    eng::releaseFreeHeap();
  }
}

// A missing key counts as 1, so ads show until disableAds() stores 0.
bool AdConstants::shouldDisplayAds() { return eng::Prefs::GetInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
  eng::Prefs::SetInt(kAdsKey, 0);  // every write of the store is durable on return
  // The choice is stored before the banners go, so a show() arriving meanwhile already finds ads
  // disabled. The controller's banner and the direct one are separate and each needs its own call.
  if (SettingsLinks::destroyControllerBanner) SettingsLinks::destroyControllerBanner();
  if (eng::World* world = eng::World::current())
    if (IDirectBannerManager* d = SettingsLinks::of(*world).directBanner.get()) d->DestroyBanner();
}

void AdConstants::EnableAds() { eng::Prefs::SetInt(kAdsKey, 1); }

bool AdConstants::shouldDisplayRateMenu() { return eng::Prefs::GetInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() { eng::Prefs::SetInt(kRateKey, 0); }

bool AdConstants::shouldDisplayCPMenu() { return eng::Prefs::GetInt(kCrossPromoKey, 1) == 1; }

int AdConstants::getGameSession() { return eng::Prefs::GetInt(kGameSessionKey, 0); }

void AdConstants::CountGameSession() { eng::Prefs::SetInt(kGameSessionKey, getGameSession() + 1); }

bool AdConstants::CanShowFirstAppOpen() {
  // Also keeps the modulo below from dividing by zero. With the default of 2 the answer is true
  // for sessions 0, 2, 4 and false for 1, 3, 5.
  if (firstAppOpenSession <= 0) return false;
  return getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() {
  eng::World* w = eng::World::current();
  auto* network = w ? w->service<eng::NetworkReachability>() : nullptr;
  // Without the service the network counts as unreachable.
  if (!network) return false;
  const auto r = network->reachability();
  return r == eng::Reachability::ViaCarrier || r == eng::Reachability::ViaLocalArea;
}

bool AdConstants::checkPackageAppIsPresent(const std::string& package) {
  eng::World* w = eng::World::current();
  if (!w) return false;
  auto& packages = sdk::android::PackageManager::of(*w);
  const int n = packages.installedPackageCount();
  for (int i = 0; i < n; ++i)
    if (packages.packageName(i) == package) return true;
  return false;
}

// Wraps text in rich-text tags with bold innermost: "Hi", "Red", true gives
// "<color=Red><b>Hi</b></color>".
std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
  std::string s = "<color=" + color + ">";
  if (bold) s += "<b>";
  s += text;
  if (bold) s += "</b>";
  return s + "</color>";
}

void AdConstants::resetToDefaults() {
  currentState = States::OnGameOver;
  packageName.clear();
  shouldShowRateMenu = false;
  isfirstTime = false;
  isAdmobSDKInitilized = false;
  isLowEndDevice = false;
  limitAds = false;
  showBannerAd = true;
  showAdaptiveBannerAd = true;
  showNativeBannerAd = true;
  showStaticAd = true;
  showInterstitialAd = true;
  showRewardedAd = true;
  showRewardedInterstitialAd = true;
  showApplovinAppOpen = true;
  showAdmobAppOpen = true;
  adDelay = 1;
  AdDelayReward = 2;
  sawRewarded = false;
  resumeFromAds = false;
  IsAdWasShowing = false;
  isUiOverNgui = false;
  showAppOpenAfterAd = false;
  firstAppOpenSession = 2;
}
