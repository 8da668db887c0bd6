/*
 * Opens a star-rating popup on a timer until the player has rated. Update counts time only while
 * the popup is closed; the first opening uses a fixed delay and later ones the remote interval.
 * StarClick lights the stars and starts delay(), which either thanks the player or records the
 * rating and starts the in-app review. The rated and first-shown flags live in Prefs, so they
 * carry over between sessions.
 */
#include "ads/rateus/RateUsPopup.h"

#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/controller/AdController.h"
#include "ads/rateus/InappReviewManager.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

namespace {

bool shown(const eng::Ref<eng::GameObject>& o) {
  const eng::GameObject* g = o.get();
  return g && g->activeInHierarchy();
}
void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}
void sendEvent(const std::string& name) {
  if (auto* a = QuarnAnalysisManager::Instance.get()) a->CustomEvent(name);
}

}  // namespace

void RateUsPopup::Bind(eng::TypeBuilder<RateUsPopup>& t) {
  t.field("rateUsBG", &RateUsPopup::rateUsBG, "backdrop of the popup")
      .field("rateUsPanel", &RateUsPopup::rateUsPanel, "the star panel")
      .field("thankYouPanel", &RateUsPopup::thankYouPanel, "shown after a rating of three stars or fewer")
      .field("stars", &RateUsPopup::stars, "lit-star images, lowest first")
      .method("StarClick", &RateUsPopup::StarClick, "a star button, 0-based")
      .method("CloseThankYou", &RateUsPopup::CloseThankYou, "closes the thank-you panel and the backdrop");
}

bool RateUsPopup::IsRated() { return eng::Prefs::GetInt(kRatedKey, 0) != 0; }
void RateUsPopup::SetIsRated(bool value) { eng::Prefs::SetInt(kRatedKey, value ? 1 : 0); }
bool RateUsPopup::IsFirstTimeRateUsDisplayed() { return eng::Prefs::GetInt(kFirstShownKey, 0) != 0; }
void RateUsPopup::SetIsFirstTimeRateUsDisplayed(bool value) { eng::Prefs::SetInt(kFirstShownKey, value ? 1 : 0); }

void RateUsPopup::Awake() {
  // Once rated, the popup removes itself at startup.
  if (IsRated()) world().destroy(&gameObject());
}

void RateUsPopup::Update() {
  // The timer stands still while the popup or the thank-you panel is up, so the next interval
  // starts after it closes.
  if (IsRated() || shown(rateUsBG) || shown(thankYouPanel)) return;
  timerCount += eng::Time::deltaTime();
  if (IsFirstTimeRateUsDisplayed()) {
    const int every = QuarnRemoteConfig::Rate_us_popup;
    if (every <= 0) {
      // An interval of 0 or less turns repeats off. Holding the timer at 0 means a positive value
      // arriving later is waited out in full.
      timerCount = 0;
      return;
    }
    if (timerCount >= static_cast<float>(every)) open();
  } else if (timerCount >= kFirstOpenSeconds) {
    SetIsFirstTimeRateUsDisplayed(true);
    open();
  }
}

void RateUsPopup::open() {
  timerCount = 0;
  for (const auto& s : stars) setActive(s, false);
  setActive(thankYouPanel, false);
  setActive(rateUsBG, true);
  setActive(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) setActive(stars[static_cast<std::size_t>(i)], i <= index);
  startRoutine(delay(index));
}

eng::Routine RateUsPopup::delay(int index) {
  // Indexes 0 to 2 are one to three stars. These don't set the rated flag, so the popup can come
  // back.
  if (index < 3) {
    co_await eng::WaitForSecondsRealtime{0.5f};
    setActive(rateUsPanel, false);
    setActive(thankYouPanel, true);
    timerCount = 0;
    sendEvent("Rate_US_Less_Then_4");
    co_return;
  }
  // Index 4 sends "Rate_US_5_Star".
  sendEvent("Rate_US_" + std::to_string(index + 1) + "_Star");
  // Stored before the wait below, so Update stops counting at once.
  SetIsRated(true);
  if (auto* controller = AdController::instance.get())
    if (auto* review = controller->iapInstance.get()) review->showRateMenu();
  co_await eng::WaitForSecondsRealtime{1.0f};
  world().destroy(&gameObject());
}

void RateUsPopup::CloseThankYou() {
  setActive(thankYouPanel, false);
  setActive(rateUsBG, false);
}
