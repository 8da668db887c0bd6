/*
 * Puts one set of calls between the game and its ad services. A show or hide call looks up its
 * receiver and, apart from the banner hide, notes the request in a journal kept by the current
 * world; it then forwards the request if the receiver exists. Rewarded offers first spend a reward
 * held in the preferences and ask for an ad only when none is free. Held rewards arrive through
 * HoldReward, which Awake hands to the ad controller, and leave through payHeld one frame after
 * the offer.
 */
#include "game/ads/AdsFunctions.h"

#include <map>
#include <utility>

#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/controller/AdController.h"
#include "ads/core/Guarded.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdmobManager.h"
#include "game/core/Tweens.h"
#include "game/core/WorldState.h"

namespace {

// Entries left after a trim. Trimming waits until the journal has passed twice this number, so
// most calls to record only append.
constexpr std::size_t kJournalLimit = 200;

// Held rewards already promised to an offer whose action waits for the next frame, by
// placement: a second tap in that frame gets an ad, not the same reward again.
// Kept by the current world (a facade outlives its scenes, not its world).
struct Promised {
  // Counts offers whose payHeld is still to come. A placement without an entry reads as 0, because
  // the callers look it up with operator[].
  std::map<std::string, int> byPlacement;
};
struct Journal {
  std::vector<AdsFunctions::Request> requests;
};

// Dereferences the current world, so one must exist. journal() below copes without a world's
// journal by returning null.
std::map<std::string, int>& promised() {
  return Tamsel::WorldState<Promised>::of(*eng::World::current()).byPlacement;
}

std::vector<AdsFunctions::Request>* journal() {
  Journal* j = Tamsel::WorldState<Journal>::ofCurrent();
  return j ? &j->requests : nullptr;
}

}  // namespace

void AdsFunctions::Bind(eng::TypeBuilder<AdsFunctions>& t) {
  t.field("isGamePlay", &AdsFunctions::isGamePlay, "true while a gameplay scene runs")
      .field("adLoading_Panel", &AdsFunctions::adLoading_Panel, "panel shown for one second before an ad")
      .field("slider", &AdsFunctions::slider, "progress bar on that panel, 0..1")
      .method("ShowAd", &AdsFunctions::ShowAd, "shows the interstitial of the placement");
}

// The first facade to wake becomes the instance. A later one leaves the instance, the promises and
// the restorer alone, but still persists its object and resets its own slider.
void AdsFunctions::Awake() {
  if (!instance) {
    instance = eng::Ref<AdsFunctions>(this);
    // A promise left over would block its reward: with 1 held and 1 promised, the next offer would
    // ask for an ad instead of paying.
    promised().clear();
    // Set before the controller is asked to restore below, so that a stored reward finds
    // HoldReward in place.
    AdController::setRewardRestorer(world(), &AdsFunctions::HoldReward);
    // The controller offers a stored reward when it wakes, which in the start-up scene is
    // before this facade does.
    if (AdController* controller = AdController::instance.get()) controller->restorePendingReward();
  }
  world().dontDestroyOnLoad(&gameObject());
  if (auto* s = slider.get()) {
    s->minValue = 0;
    s->maxValue = 1;
    s->setValue(0, false);
  }
}

// Returns the live journal, not a copy, so a later record or clearRequests changes what the caller
// sees and can invalidate its iterators. Without a journal it returns a shared empty list.
const std::vector<AdsFunctions::Request>& AdsFunctions::requests() {
  static const std::vector<Request> none;
  const std::vector<Request>* j = journal();
  return j ? *j : none;
}
void AdsFunctions::clearRequests() {
  if (auto* j = journal()) j->clear();
}

// `forwarded` tells whether a receiver existed when the call was made, not whether an ad appeared.
void AdsFunctions::record(std::string kind, std::string placement, bool forwarded) {
  auto* found = journal();
  if (!found) return;
  auto& j = *found;
  j.push_back({std::move(kind), std::move(placement), forwarded});
  // At 401 entries the oldest 201 go and the newest 200 stay, in order.
  if (j.size() > 2 * kJournalLimit) j.erase(j.begin(), j.end() - static_cast<std::ptrdiff_t>(kJournalLimit));
}

using ads::guarded;

void AdsFunctions::ShowAd(const std::string& _placements) {
  guarded("AdsFunctions.ShowAd " + _placements, [&] {
    AdController* controller = AdController::instance.get();
    record("interstitial", _placements, controller != nullptr);
    if (controller) controller->ShowAd(AdController::AdType::INTERSTITIAL, _placements, {});
  });
}

int AdsFunctions::heldRewards(const std::string& placement) {
  return eng::Prefs::GetInt(kHeldRewardPrefix + placement, 0);
}

// Rewards add up per placement: two held for the same one store 2, and each later offer pays one
// of them.
bool AdsFunctions::HoldReward(const std::string& placement) {
  eng::Prefs::SetInt(kHeldRewardPrefix + placement, heldRewards(placement) + 1);
  eng::Log::info("-------- Reward kept for the next " + placement + " offer --------");
  return true;
}

// The count falls only when the action runs, so a kill in between keeps the reward.
void AdsFunctions::payHeld(const std::string& placement, Action action) {
  // The promise ends whether or not a reward is still stored. The test keeps the count from going
  // below 0 when Awake has cleared the promises while this payment was waiting.
  if (promised()[placement] > 0) --promised()[placement];
  const int left = heldRewards(placement) - 1;
  // The stored count was already 0, so there is nothing to pay and the action does not run.
  if (left < 0) return;
  // A missing key reads as 0 in heldRewards, so the last reward removes the key instead of storing
  // a zero.
  if (left == 0) eng::Prefs::DeleteKey(kHeldRewardPrefix + placement);
  else eng::Prefs::SetInt(kHeldRewardPrefix + placement, left);
  eng::Log::info("-------- Gave Reward (kept from an earlier run) " + placement + " --------");
  if (action) action();
}

// Takes the action by value: the coroutine owns it across the wait, when the caller's own copy may
// be gone.
eng::Routine AdsFunctions::nextFrame(Action action) {
  co_await eng::NextFrame{};
  action();
}

void AdsFunctions::ShowRewarded_Ad(const std::string& _placements, Action action) {
  guarded("AdsFunctions.ShowRewarded_Ad " + _placements, [&] {
    // With 1 held and 0 promised the first tap takes the reward. A second tap before payment
    // compares 1 with 1 and goes on to the ad.
    if (heldRewards(_placements) > promised()[_placements]) {
      record("held_reward", _placements, false);
      ++promised()[_placements];
      // Copies the placement because the reference may no longer be valid when the payment runs a
      // frame later. The action is moved only on this path, which returns, so the ad path below
      // still has it.
      Action pay = [placement = _placements, action = std::move(action)] { payHeld(placement, action); };
      // The routine needs a facade to run on; without one the reward is paid within this call.
      if (AdsFunctions* facade = instance.get()) facade->startRoutine(facade->nextFrame(std::move(pay)));
      else pay();
      return;
    }
    AdController* controller = AdController::instance.get();
    record("rewarded", _placements, controller != nullptr);
    // The controller takes over the action. Without a controller nothing calls it, so the player
    // gets no reward from this offer.
    if (controller) controller->ShowAd(AdController::AdType::REWARDED, _placements, std::move(action));
  });
}

// The journal calls this request "mrec", while the controller knows it as NATIVE.
void AdsFunctions::Native(const std::string& _placements) {
  guarded("AdsFunctions.Native " + _placements, [&] {
    AdController* controller = AdController::instance.get();
    record("mrec", _placements, controller != nullptr);
    if (controller) controller->ShowBannerAd(AdController::BannerAdTypes::NATIVE, _placements);
  });
}

void AdsFunctions::HideNative() {
  guarded("AdsFunctions.HideNative", [&] {
    AdController* controller = AdController::instance.get();
    record("hide_mrec", {}, controller != nullptr);
    if (controller) controller->HideBannerAd(AdController::BannerAdTypes::NATIVE);
  });
}

// The country flag picks the service: the controller when it is set, AdmobManager otherwise. Both
// write the same journal entry, so the journal does not show which one was asked.
void AdsFunctions::ShowBanner() {
  guarded("AdsFunctions.ShowBanner", [&] {
    if (CountryChecker::russiaCountry) {
      AdController* controller = AdController::instance.get();
      record("banner", "Banner", controller != nullptr);
      if (!controller) return;
      controller->ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
      eng::Log::info("<========== Show max banner ==========>");
      return;
    }
    AdmobManager* direct = AdmobManager::instance.get();
    record("banner", "Banner", direct != nullptr);
    if (!direct) return;
    direct->ShowBanner();
    eng::Log::info("<========== Show Admob banner ==========>");
  });
}

// Reads the same flag as ShowBanner, so both address the same service as long as the flag has not
// changed in between. Writes no journal entry.
void AdsFunctions::HideBanner() {
  guarded("AdsFunctions.HideBanner", [&] {
    if (CountryChecker::russiaCountry) {
      if (AdController* controller = AdController::instance.get())
        controller->HideBannerAd(AdController::BannerAdTypes::BANNER);
      return;
    }
    if (AdmobManager* direct = AdmobManager::instance.get(); direct && direct->hasBannerView()) direct->HideBanner();
  });
}

void AdsFunctions::CallAnalatics(const std::string& _str) { CallAnalatics(_str, {}); }

void AdsFunctions::CallAnalatics(const std::string& _str, const std::vector<std::pair<std::string, double>>& _parameters) {
  guarded("AdsFunctions.CallAnalatics " + _str, [&] {
    if (auto* analytics = QuarnAnalysisManager::Instance.get()) analytics->CustomEvent(_str, _parameters);
  });
}

// Empties the bar, starts filling it, shows the panel, waits, hides the panel and only then runs
// the action. Slider, panel and action are each optional.
eng::Routine AdsFunctions::HandleInterAd(Action _action) {
  if (auto* s = slider.get()) {
    s->setValue(0);
    eng::Ref<eng::ui::Slider> bar(s);
    // The bar fills over the panel's own second, so it runs in real time too.
    Tamsel::Tweens(world())
        .floatTo(
            [bar] {
              // A slider that has gone reads as 1, the value the tween ends on.
              const eng::ui::Slider* b = bar.get();
              return b ? b->value() : 1.0f;
            },
                 [bar](float v) {
                   if (auto* b = bar.get()) b->setValue(v);
                 },
                 1.0f, 1.0f)
        .setTarget(eng::Ref<eng::Object>(s))
        .setEase(eng::Ease::Linear)
        .realTime();
  }
  if (auto* panel = adLoading_Panel.get()) panel->setActive(true);
  co_await realtimeWait;
  // Looked up again because the panel may have been destroyed during the wait.
  if (auto* panel = adLoading_Panel.get()) panel->setActive(false);
  if (_action) _action();
}
