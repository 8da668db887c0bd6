/*
 * Exposes one DirectView to the engine as the direct banner manager. Awake publishes the first
 * instance through SettingsLinks, where the analytics start-up and AdConstants find it.
 * InitializeAdMob starts the SDK and, once that reports back, RequestBanner creates the hidden
 * view that ShowBanner can reveal.
 */
#include "ads/admob/QuarnAdmobManager.h"

#include "ads/controller/AdsIds.h"
#include "engine/core/World.h"

void QuarnAdmobManager::Bind(eng::TypeBuilder<QuarnAdmobManager>& t) {
  t.method("InitializeAdMob", &QuarnAdmobManager::InitializeAdMob, "starts the direct ad SDK, then requests the banner")
      .method("RequestBanner", &QuarnAdmobManager::RequestBanner)
      .method("ShowBanner", &QuarnAdmobManager::ShowBanner)
      .method("HideBanner", &QuarnAdmobManager::HideBanner)
      .method("DestroyBanner", &QuarnAdmobManager::DestroyBanner);
}

void QuarnAdmobManager::Awake() {
  if (instance) return;
  instance = eng::Ref<QuarnAdmobManager>(this);
  SettingsLinks::of(world()).directBanner = eng::refTo<IDirectBannerManager>(this);
}

void QuarnAdmobManager::OnDestroy() {
  // A later copy never claimed the slot, so its destruction must not clear the live one.
  if (instance.get() == this) instance.reset();
}

void QuarnAdmobManager::InitializeAdMob() {
  // The SDK may answer after this component is destroyed; the reference then yields null and no
  // banner is requested.
  eng::Ref<QuarnAdmobManager> self(this);
  ads::initializeDirectSdk(world(), [self] {
    if (QuarnAdmobManager* m = self.get()) m->RequestBanner();
  });
}

void QuarnAdmobManager::RequestBanner() {
  AdsIds::ensureLoaded();
  banner_.request(world(), AdsIds::AdmobBannerKey());
}

void QuarnAdmobManager::ShowBanner() { banner_.show(world()); }
void QuarnAdmobManager::HideBanner() { banner_.hide(world()); }
void QuarnAdmobManager::DestroyBanner() { banner_.destroy(world()); }
