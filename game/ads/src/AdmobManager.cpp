/*
 * Passes each banner and MREC call to one of two view objects, together with the component's world
 * and, for a request, the unit id its field holds at that moment. Bind offers the same calls by
 * name. InitializeAdMob leaves both requests to a callback, so callers can't count on a view
 * existing when it returns.
 */
#include "game/ads/AdmobManager.h"

#include "engine/core/World.h"

void AdmobManager::Bind(eng::TypeBuilder<AdmobManager>& t) {
  t.field("bannerAdUnitId", &AdmobManager::bannerAdUnitId, "banner unit of the direct ad SDK")
      .field("mrecAdUnitId", &AdmobManager::mrecAdUnitId, "MREC unit of the direct ad SDK")
      .method("InitializeAdMob", &AdmobManager::InitializeAdMob, "starts the direct ad SDK, then requests both views")
      .method("RequestBanner", &AdmobManager::RequestBanner)
      .method("ShowBanner", &AdmobManager::ShowBanner)
      .method("HideBanner", &AdmobManager::HideBanner)
      .method("DestroyBanner", &AdmobManager::DestroyBanner)
      .method("RequestMRECAd", &AdmobManager::RequestMRECAd)
      .method("ShowMREC", &AdmobManager::ShowMREC)
      .method("HideMREC", &AdmobManager::HideMREC)
      .method("DestroyMREC", &AdmobManager::DestroyMREC);
}

void AdmobManager::Awake() {
  if (!instance) instance = eng::Ref<AdmobManager>(this);
}

void AdmobManager::OnDestroy() {
  // A duplicate leaves the reference alone when destroyed; only its holder clears it, which lets a
  // later manager's Awake claim it.
  if (instance.get() == this) instance.reset();
}

void AdmobManager::InitializeAdMob() {
  // The callback may outlive this component, so it holds a Ref and checks it before requesting
  // anything.
  eng::Ref<AdmobManager> self(this);
  ads::initializeDirectSdk(world(), [self] {
    if (auto* m = self.get()) {
      m->RequestBanner();
      m->RequestMRECAd();
    }
  });
}

void AdmobManager::RequestBanner() { banner_.request(world(), bannerAdUnitId); }
void AdmobManager::ShowBanner() { banner_.show(world()); }
void AdmobManager::HideBanner() { banner_.hide(world()); }
void AdmobManager::DestroyBanner() { banner_.destroy(world()); }
void AdmobManager::RequestMRECAd() { mrec_.request(world(), mrecAdUnitId); }
void AdmobManager::ShowMREC() { mrec_.show(world()); }
void AdmobManager::HideMREC() { mrec_.hide(world()); }
void AdmobManager::DestroyMREC() { mrec_.destroy(world()); }
