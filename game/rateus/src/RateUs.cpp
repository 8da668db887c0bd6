/*
 * Drives a modal panel through two pieces of global state, the time scale and the native ad, which
 * are set on opening and undone on closing. Awake publishes the opener and, for a player who has
 * seen the panel but not rated, starts the return timer. A star press lights the row and hands
 * over to delayRoutine, which either starts the timer again or records the rating. All waits use
 * real time because the game clock stands still while the panel is open.
 */
#include "game/rateus/RateUs.h"

#include "ads/controller/AdController.h"
#include "ads/rateus/InappReviewManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"

namespace Tamsel {

void RateUs::Bind(eng::TypeBuilder<RateUs>& t) {
  t.field("rateUsBG", &RateUs::rateUsBG, "the panel with its backdrop")
      .field("stars", &RateUs::stars, "lit-star images, lowest first")
      .method("StarClick", &RateUs::StarClick)
      .method("NoThanks", &RateUs::NoThanks)
      .method("Open", &RateUs::Open);
}

bool RateUs::IsRated() { return Data::GetData_Int(kRatedKey) != 0; }
void RateUs::SetIsRated(bool value) { Data::SetData_Int(kRatedKey, value ? 1 : 0); }
bool RateUs::IsFirstTimeShowed() { return Data::GetData_Int(kFirstShownKey) != 0; }
void RateUs::SetIsFirstTimeShowed(bool value) { Data::SetData_Int(kFirstShownKey, value ? 1 : 0); }

void RateUs::Awake() {
  eng::Ref<RateUs> self(this);
  // The function is static and can outlive this component, so it holds a checked reference and
  // does nothing once the panel is destroyed.
  ShowRateUS = [self] {
    RateUs* r = self.get();
    if (!r) return;
    if (auto* bg = r->rateUsBG.get()) bg->setActive(true);
    AdsFunctions::Native("rateus_mrec");
    eng::Time::setTimeScale(0);
    SetIsFirstTimeShowed(true);
  };
  // Until the first showing has been stored no timer starts, so the panel waits for a call to
  // ShowRateUS.
  if (!IsFirstTimeShowed()) return;
  lightStars(-1);
  if (!IsRated()) startRoutine(timerRoutine());
}

void RateUs::OnDestroy() {
  // Leaving the scene with the panel open would leave the next scene frozen.
  if (isOpen()) eng::Time::setTimeScale(1);
}

// Reads the panel's own active flag; an inactive parent does not make it count as closed.
bool RateUs::isOpen() const {
  auto* bg = rateUsBG.get();
  return bg && bg->activeSelf();
}

void RateUs::Open() {
  if (ShowRateUS) ShowRateUS();
}

// Lights the stars up to and including the index: 2 lights three of them, and -1 turns them all
// off.
void RateUs::lightStars(int upTo) {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (auto* s = stars[static_cast<std::size_t>(i)].get()) s->setActive(i <= upTo);
}

// Leaves the time scale alone, so each caller must set it back to 1.
void RateUs::close() {
  if (auto* bg = rateUsBG.get()) bg->setActive(false);
  AdsFunctions::HideNative();
}

eng::Routine RateUs::timerRoutine() {
  co_await eng::WaitForSecondsRealtime{kReturnSeconds};
  eng::Time::setTimeScale(0);
  if (auto* bg = rateUsBG.get()) bg->setActive(true);
  AdsFunctions::Native("rateus_mrec");
  // Clears the stars left lit by an earlier low rating.
  lightStars(-1);
}

void RateUs::StarClick(int index) {
  lightStars(index);
  startRoutine(delayRoutine(index));
}

eng::Routine RateUs::delayRoutine(int index) {
  // The index is 0-based: 2 means three stars and takes this branch, while 3 means four stars and
  // reports "Rate_US_4_Star".
  if (index < 3) {
    // Leaves the lit stars visible for a moment; a wait in game time would never end at time scale
    // 0.
    co_await eng::WaitForSecondsRealtime{0.5f};
    close();
    startRoutine(timerRoutine());
    AdsFunctions::CallAnalatics("Rate_US_Less_Then_4");
    eng::Time::setTimeScale(1);
    co_return;
  }
  AdsFunctions::CallAnalatics("Rate_US_" + std::to_string(index + 1) + "_Star");
  // Stored before the wait below, so "no thanks" pressed during that second finds the game rated
  // and starts no timer.
  SetIsRated(true);
  if (auto* controller = AdController::instance.get())
    if (auto* review = controller->iapInstance.get()) review->showRateMenu();
  co_await eng::WaitForSecondsRealtime{1.0f};
  close();
  eng::Time::setTimeScale(1);
}

void RateUs::NoThanks() {
  if (!IsRated()) startRoutine(timerRoutine());
  close();
  AdsFunctions::CallAnalatics("Rate_US_No_Thanks");
  eng::Time::setTimeScale(1);
}

}  // namespace Tamsel
