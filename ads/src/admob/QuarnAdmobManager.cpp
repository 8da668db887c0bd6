/*
 * Drives the directly integrated banner. It starts the ad SDK, asks for the banner when that
 * start-up answers, and passes show, hide and destroy on to a single banner object. A show
 * requested while the SDK is still starting is remembered and replayed right after the request.
 * Awake also publishes the component through AdLinks, so other code reaches it as an interface.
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
  AdLinks::directBanner = eng::refTo<IDirectBannerManager>(this);
}

void QuarnAdmobManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void QuarnAdmobManager::InitializeAdMob() {
  eng::Ref<QuarnAdmobManager> self(this);
  // The answer can arrive after the component is gone, hence the Ref and the null check before any
  // member is touched.
  starting_ = ads::initializeDirectSdk(world(), [self] {
    QuarnAdmobManager* m = self.get();
    if (!m) return;
    m->starting_ = false;
    m->RequestBanner();
    if (m->showWhenReady_) m->ShowBanner();
    m->showWhenReady_ = false;
  });
}

void QuarnAdmobManager::RequestBanner() {
  AdsIds::ensureLoaded();
  banner_.request(world(), AdsIds::AdmobBannerKey());
}

void QuarnAdmobManager::ShowBanner() {
  // Remembered only while the SDK starts and no banner exists; a later hide or destroy cancels it.
  if (starting_ && !banner_.exists()) showWhenReady_ = true;
  banner_.show(world());
}
void QuarnAdmobManager::HideBanner() {
  showWhenReady_ = false;
  banner_.hide(world());
}

void QuarnAdmobManager::DestroyBanner() {
  showWhenReady_ = false;
  banner_.destroy(world());
}
