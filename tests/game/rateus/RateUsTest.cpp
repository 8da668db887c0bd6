// The game's rating prompt: it freezes the game while open, a low rating or "no thanks"
// brings it back after 90 s of real time (paused or not), four stars or more rate the game
// for good and ask for the review flow.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "ads/rateus/InappReviewManager.h"
#include "engine/core/Time.h"
#include "game/rateus/RateUs.h"
#include "sdk/review/ReviewService.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::RateUs;

class Rating : public test::Gameplay {
 protected:
  void TearDown() override {
    test::resetAdStatics();
  }
  void build() {
    auto r = world.scenes().loadFromText(R"({"objects": [
      {"name": "R", "components": [{"type": "RateUs", "fields": {"rateUsBG": "R/Panel",
        "stars": ["R/Panel/S0", "R/Panel/S1", "R/Panel/S2", "R/Panel/S3", "R/Panel/S4"]}}],
       "children": [{"name": "Panel", "active": false, "children": [
         {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false},
         {"name": "S3", "active": false}, {"name": "S4", "active": false}]}]}]})",
                                         "RateUsTest.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step(1);
    rate = comp<RateUs>("R");
  }
  // Real seconds with the game paused or not: the world's frames at the fixed step.
  void realSeconds(double s) { world.runFor(s); }
  bool open() { return obj("R/Panel")->activeSelf(); }
  float timeScale() { return world.time().timeScale; }
  // Whether the analytics suite got an event named like `name`.
  bool sent(const std::string& name) {
    for (const auto& e : rig->suite().events())
      if (e.name.find(name) != std::string::npos) return true;
    return false;
  }
  RateUs* rate = nullptr;
  std::unique_ptr<test::AdsRig> rig;
};

TEST_F(Rating, ALowRatingClosesResumesAndReturnsNinetySecondsLater) {
  build();
  EXPECT_FALSE(open()) << "nothing opens it before ShowRateUS";
  RateUs::ShowRateUS();
  EXPECT_TRUE(open());
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(RateUs::IsFirstTimeShowed());
  rate->StarClick(2);
  EXPECT_TRUE(obj("R/Panel/S2")->activeSelf());
  EXPECT_FALSE(obj("R/Panel/S3")->activeSelf());
  realSeconds(0.6);
  EXPECT_FALSE(open());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(AdsFunctions::requests().back().kind, "hide_mrec");
  realSeconds(89);
  EXPECT_FALSE(open());
  realSeconds(1.0);
  EXPECT_TRUE(open()) << "back after 90 s";
  EXPECT_EQ(timeScale(), 0);
  EXPECT_FALSE(obj("R/Panel/S0")->activeSelf()) << "with no stars lit";
}

TEST_F(Rating, FourStarsRateTheGameAskForTheReviewAndNeverReturn) {
  rig = std::make_unique<test::AdsRig>(world);
  rig->create();
  step(30);
  ASSERT_NE(AdController::instance.get(), nullptr);
  build();
  RateUs::ShowRateUS();
  rate->StarClick(3);
  EXPECT_TRUE(RateUs::IsRated());
  realSeconds(0.5);
  EXPECT_TRUE(open()) << "open for 1 s";
  realSeconds(0.6);
  EXPECT_FALSE(open());
  EXPECT_EQ(timeScale(), 1);
  auto* review = sdk::review::SimulatedReviewService::find(world);
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->flowsShown(), 1) << "the review flow launched";
  EXPECT_TRUE(sent("Rate_US_4_Star"));
  realSeconds(95);
  EXPECT_FALSE(open());
  build();  // the next creation of the panel
  realSeconds(95);
  EXPECT_FALSE(open()) << "rated: no timer";
}

TEST_F(Rating, NoThanksResumesAndTheTimerRunsWhilePaused) {
  build();
  RateUs::ShowRateUS();
  rate->NoThanks();
  EXPECT_FALSE(open());
  EXPECT_EQ(timeScale(), 1);
  eng::Time::setTimeScale(0);  // the game paused by something else
  realSeconds(90.1);
  EXPECT_TRUE(open()) << "real time ran on";
}

TEST_F(Rating, ACreationAfterAShowingStartsTheTimerAndLeavingUnfreezes) {
  RateUs::SetIsFirstTimeShowed(true);
  build();
  realSeconds(90.1);
  EXPECT_TRUE(open());
  EXPECT_EQ(timeScale(), 0);
  auto r = world.scenes().loadNow(TIPTOE_SOURCE_DIR "/scenes/Sample.json");
  ASSERT_TRUE(r);
  EXPECT_EQ(timeScale(), 1) << "a scene left with the panel open does not stay frozen";
}

}  // namespace
