// The package's timed rating popup on a small scene of its own: 65 s of unpaused play, then
// every Rate_us_popup s once its thank-you panel is closed (never again for 0); a high rating
// sends its event, starts the review flow once and removes the popup for good. Also the
// review routine's outcomes and the package's rating dialog.
#include <gtest/gtest.h>

#include <string>

#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/overlay/QuarnAdOverlay.h"
#include "engine/ui/Button.h"
#include "ads/rateus/InappReviewManager.h"
#include "ads/rateus/NativeAndroidRateDialogListener.h"
#include "ads/rateus/RateUsPopup.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/review/ReviewService.h"
#include "support/AdsHarness.h"

namespace adstest {
namespace {

using sdk::review::ReviewError;
using sdk::review::SimulatedReviewService;

struct Popup : AdsTest {
  Popup() {
    // The analytics component comes first because the tests count the event lines it writes to the
    // log.
    h.world.createObject("Analytics")->addComponent<QuarnAnalysisManager>();
    h.ready();
  }
  RateUsPopup* make() {
    auto* root = h.world.createObject("RateUs");
    // The popup must not start before its references are filled in, so its object is switched on
    // again only at the end.
    root->setActive(false);
    auto* p = root->addComponent<RateUsPopup>();
    bg = h.world.createObject("BG", root);
    panel = h.world.createObject("Panel", bg);
    thanks = h.world.createObject("ThankYou", bg);
    for (auto* o : {bg, panel, thanks}) o->setActive(false);
    p->rateUsBG = eng::Ref<eng::GameObject>(bg);
    p->rateUsPanel = eng::Ref<eng::GameObject>(panel);
    p->thankYouPanel = eng::Ref<eng::GameObject>(thanks);
    stars.clear();
    // The stars share one name, so their place in this list is what ties a click index to a star.
    for (int i = 0; i < 5; ++i) {
      stars.push_back(h.world.createObject("Star", panel));
      p->stars.emplace_back(stars.back());
    }
    root->setActive(true);
    // The popup removes itself in some tests. The reference then reads as null, where a plain
    // pointer would be left dangling.
    popup = eng::Ref<RateUsPopup>(p);
    return p;
  }
  bool up() const { return bg->activeSelf() && panel->activeSelf(); }
  // Seconds until the popup opens, in 0.05 s frames; -1 when it stays shut for `limit`.
  double untilOpen(double limit) {
    for (double t = 0; t < limit; t += 0.05) {
      h.run(0.05, 0.05);
      if (up()) return t + 0.05;
    }
    return -1;
  }
  int events(const std::string& name) { return h.log.count("Quarn_Firebase_" + name); }

  eng::Ref<RateUsPopup> popup;
  eng::GameObject *bg = nullptr, *panel = nullptr, *thanks = nullptr;
  std::vector<eng::GameObject*> stars;
};

TEST_F(Popup, OpensAfter65SecondsOfPlayThenEveryIntervalAfterALowRating) {
  make();
  // 30 s count, the 100 s at time scale 0 do not, and so 65 - 30 = 35 s are left when play
  // resumes.
  h.run(30, 0.05);
  eng::Time::setTimeScale(0);
  h.run(100, 0.05);
  EXPECT_FALSE(up()) << "a pause does not count";
  eng::Time::setTimeScale(1);
  EXPECT_NEAR(untilOpen(60), 35, 0.06);
  EXPECT_TRUE(RateUsPopup::IsFirstTimeRateUsDisplayed());
  EXPECT_EQ(eng::Time::timeScale(), 1) << "the popup leaves the game running";

  // The index starts at 0, so this is a rating of two: stars 0 and 1 light up and star 2 stays
  // dark.
  popup->StarClick(1);
  EXPECT_TRUE(stars[1]->activeSelf());
  EXPECT_FALSE(stars[2]->activeSelf());
  // The two runs bracket the delay of the thank-you panel: it is still shut after 0.45 s and open
  // after 0.55 s.
  h.run(0.45, 0.05);
  EXPECT_FALSE(thanks->activeSelf());
  h.run(0.1, 0.05);
  EXPECT_TRUE(thanks->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(events("Rate_US_Less_Then_4"), 1);
  EXPECT_EQ(untilOpen(200), -1) << "no count while the thank-you panel is up";

  popup->CloseThankYou();
  // The wait starts afresh when the panel is closed, and it lasts the remote interval of 60 s and
  // not the 65 s of the first opening.
  EXPECT_NEAR(untilOpen(100), 60, 0.06);
  for (auto* s : stars) EXPECT_FALSE(s->activeSelf()) << "the stars start unlit";
  EXPECT_FALSE(thanks->activeSelf());
}

TEST_F(Popup, AnIntervalOfZeroOpensItOnlyOnce) {
  // Zero stops the repeats but not the first opening, which still comes after 65 s.
  QuarnRemoteConfig::Rate_us_popup = 0;
  make();
  EXPECT_NEAR(untilOpen(100), 65, 0.06);
  popup->StarClick(0);
  h.run(1, 0.05);
  // The panel is closed first because an open one also stops the count, and the long wait would
  // then prove nothing about the interval.
  popup->CloseThankYou();
  EXPECT_EQ(untilOpen(400), -1);
}

TEST_F(Popup, FourStarsOrMoreStartTheReviewOnceAndRemoveThePopupForGood) {
  for (int index : {3, 4}) {
    SCOPED_TRACE(index);
    // The rated mark is stored, so without clearing it the second round's popup would be removed
    // at once, as happens at the end of this test.
    eng::Prefs::DeleteAll();
    auto& review = SimulatedReviewService::install(h.world);
    // Counting from the number seen before the popup keeps the check right whatever the service
    // has already shown.
    const int before = review.flowsShown();
    make();
    untilOpen(100);
    popup->StarClick(index);
    // The event is named by the rating and not by the index: index 3 sends Rate_US_4_Star.
    EXPECT_EQ(events("Rate_US_" + std::to_string(index + 1) + "_Star"), 1);
    EXPECT_TRUE(RateUsPopup::IsRated());
    // 0.9 s and then 1.1 s after the click bracket the moment of removal.
    h.run(0.9, 0.05);
    EXPECT_TRUE(popup.get()) << "removed after 1 s";
    h.run(0.2, 0.05);
    EXPECT_FALSE(popup.get());
    h.run(1, 0.05);
    EXPECT_EQ(review.flowsShown(), before + 1);
    // The log is not cleared between the two rounds, so the success line adds up to 1 and then 2.
    EXPECT_EQ(h.log.count("<color=green>Rate Us operation successfull</color>"), index == 3 ? 1 : 2);
  }
  make();  // a later start: rated, so gone at once
  h.run(0.05, 0.05);
  EXPECT_FALSE(popup.get());
}

TEST_F(Popup, AReturningPlayerWaitsTheRemoteIntervalNot65Seconds) {
  // This mark is what makes a returning player. With it set, even the first wait in a new session
  // follows the remote interval.
  RateUsPopup::SetIsFirstTimeRateUsDisplayed(true);
  QuarnRemoteConfig::Rate_us_popup = 20;
  make();
  EXPECT_NEAR(untilOpen(100), 20, 0.06);
}

// The review routine's errors are logged in orange by name; nothing reaches the caller.
TEST_F(Popup, TheReviewRoutineLogsEachOutcome) {
  struct Case {
    const char* name;
    ReviewError request, launch;
    std::string line;
  };
  // A failed request ends the routine with its own line, a failed launch needs the request to
  // succeed first, and the last case passes both steps. The three lines differ, so each is counted
  // once without clearing the log.
  const Case cases[] = {
      {"request fails", ReviewError::NotAvailable, ReviewError::None, "<color=orange>not available</color>"},
      {"launch fails", ReviewError::None, ReviewError::Internal, "<color=orange>internal error</color>"},
      {"all well", ReviewError::None, ReviewError::None, "<color=green>Rate Us operation successfull</color>"},
  };
  auto* review = h.world.createObject("Review")->addComponent<InappReviewManager>();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto& service = SimulatedReviewService::install(h.world, {k.request, k.launch, 2});
    const int requests = service.requests();
    review->showRateMenu();
    // 0.05 s is shorter than the routine's initial wait, so no request may have gone out yet; the
    // 0.5 s that follow take it well past.
    h.run(0.05, 0.05);
    EXPECT_EQ(service.requests(), requests) << "0.1 s of real time first";
    h.run(0.5, 0.05);
    EXPECT_EQ(service.requests(), requests + 1);
    EXPECT_EQ(h.log.count(k.line), 1);
  }
}

TEST_F(Popup, TheOverlayDrawsTheReviewSheetUntilATap) {
  // The answer is held back for 1000 frames, which leaves a long stretch in which the overlay can
  // be seen drawing nothing.
  auto& service = SimulatedReviewService::install(h.world, {.answerFrames = 1000});
  auto* overlay = h.world.createObject("Overlay")->addComponent<QuarnAdOverlay>();
  auto* review = h.world.createObject("Review")->addComponent<InappReviewManager>();
  review->showRateMenu();
  h.run(1, 0.05);
  EXPECT_FALSE(overlay->dialogPanel()->activeSelf()) << "the request has not answered yet";
  // The loop stops at the first frame with the sheet and is bounded, so a sheet that does not come
  // fails the assertion below and does not hang. One more frame lets the overlay pick it up.
  for (int i = 0; i < 1000 && !service.sheetOnScreen(); ++i) h.run(0.05, 0.05);
  h.run(0.05, 0.05);
  ASSERT_TRUE(overlay->dialogPanel()->activeSelf());
  auto buttons = overlay->dialogButtons();
  ASSERT_EQ(buttons.size(), 2u);
  buttons[1]->onClick.invoke();  // "Not now"
  h.run(0.2, 0.05);
  EXPECT_FALSE(service.sheetOnScreen());
  EXPECT_FALSE(overlay->dialogPanel()->activeSelf());
  EXPECT_EQ(service.flowsShown(), 1) << "the platform says nothing of what the player chose";
}

struct RateDialog : AdsTest {
  RateDialog() {
    h.ready();
    auto* root = h.world.createObject("RateDialog");
    // As with the popup, the dialog is wired up while inactive, since it fills in its title and
    // stops the game once it starts.
    root->setActive(false);
    d = root->addComponent<NativeAndroidRateDialogListener>();
    d->activeStar = "star_on";
    d->passiveStar = "star_off";
    d->title = eng::Ref<eng::ui::Text>(h.world.createObject("Title", root)->addComponent<eng::ui::Text>());
    for (int i = 0; i < 5; ++i) {
      // The names "0" to "4" matter: the dialog finds the clicked star's position from its object
      // name.
      starObjects.push_back(h.world.createObject(std::to_string(i), root));
      d->stars.emplace_back(starObjects.back()->addComponent<eng::ui::Image>());
    }
    finalPanel = h.world.createObject("Final", root);
    finalPanel->setActive(false);
    d->finalPanel = eng::Ref<eng::GameObject>(finalPanel);
    d->rateButton = eng::Ref<eng::ui::Button>(h.world.createObject("Rate", root)->addComponent<eng::ui::Button>());
    root->setActive(true);
    // Both tests expect the dialog to be removed, and this reference shows it by turning null; the
    // plain pointer d must not be used after that.
    dialog = eng::Ref<NativeAndroidRateDialogListener>(d);
    h.run(0.05, 0.05);
  }
  NativeAndroidRateDialogListener* d = nullptr;
  eng::Ref<NativeAndroidRateDialogListener> dialog;
  std::vector<eng::GameObject*> starObjects;
  eng::GameObject* finalPanel = nullptr;
};

TEST_F(RateDialog, FourStarsAndRateOpenTheReviewAndMarkTheGameRated) {
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_EQ(d->title->text, "Enjoying Tiptoe");
  EXPECT_FALSE(d->rateButton->interactable);
  // The fourth star has index 3, so stars 0 to 3 take the active sprite and star 4 keeps the
  // passive one. Choosing a star is also what enables the rate button.
  d->starsClicked(starObjects[3]);
  EXPECT_EQ(d->stars[3]->sprite, "star_on");
  EXPECT_EQ(d->stars[4]->sprite, "star_off");
  EXPECT_TRUE(d->rateButton->interactable);
  EXPECT_TRUE(finalPanel->activeSelf());
  d->rateInStoreClicked();
  EXPECT_TRUE(AdConstants::IsAdWasShowing);
  EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
  // The dialog stopped the game when it opened, so it has to start time again on the way out or
  // the game would stay frozen.
  EXPECT_EQ(eng::Time::timeScale(), 1);
  h.run(1, 0.05);
  EXPECT_FALSE(dialog.get());
  EXPECT_EQ(SimulatedReviewService::find(h.world)->flowsShown(), 1);
}

TEST_F(RateDialog, ALowRatingOrAStarNamedByNoPositionRatesNothing) {
  d->starsClicked(starObjects[2]);
  auto* odd = h.world.createObject("star");
  // "star" is not a position, so the click is refused with a warning and the earlier choice of
  // index 2 stands.
  d->starsClicked(odd);
  EXPECT_EQ(h.log.count(eng::LogLevel::Warning, "NativeAndroidRateDialogListener: star object 'star' is not named by its position"), 1);
  EXPECT_EQ(d->chosen(), 2);
  EXPECT_FALSE(finalPanel->activeSelf());
  // Three stars still close the dialog and set time going again, but they neither open a review
  // nor mark the game as rated.
  d->rateInStoreClicked();
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  h.run(1, 0.05);
  EXPECT_FALSE(dialog.get());
  // The service is not installed by this test, so finding none shows that the review routine was
  // not started; in the four-star test it does exist by this point.
  EXPECT_EQ(SimulatedReviewService::find(h.world), nullptr) << "no review asked for";
}

}  // namespace
}  // namespace adstest
