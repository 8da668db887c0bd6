// A reward earned in a run that was killed before its ad's close: the next start hands it to
// the facade, which keeps it in the store and pays the next offer of the same placement
// without a new ad, once. A kill is a new world with its own ad stack on the same store.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsRig.h"
#include "ads/constants/AdConstants.h"
#include "ads/controller/AdController.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/ads/AdsFunctions.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace {

using sdk::mediation::AdFormat;

// One run of the app: the ad object as the start-up scene has it, started and loaded.
struct AppRun {
  AppRun() {
    Tamsel::registerGameTypes(eng::TypeRegistry::instance());
    rig.create();
    world.runFor(3);
  }
  eng::World world;
  test::AdsRig rig{world};
};

class HeldReward : public ::testing::Test {
 protected:
  HeldReward() : previous_(eng::Prefs::install(eng::makeMemoryStore())) {}
  ~HeldReward() override { eng::Prefs::install(std::move(previous_)); }

  // A rewarded hint whose close never comes: the run is killed after the reward.
  void earnAndDie(const char* placement) {
    AppRun run;
    run.rig.sdk().twistAll(AdFormat::Rewarded, sdk::mediation::CallbackKind::Hidden,
                           sdk::mediation::CallbackTwist::Lose);
    int paid = 0;
    AdsFunctions::ShowRewarded_Ad(placement, [&] { ++paid; });
    for (int i = 0; i < 1000 && !AdConstants::sawRewarded; ++i) run.world.runFor(0.05);
    ASSERT_EQ(AdController::pendingReward(), placement);
    ASSERT_EQ(paid, 0);
  }
  const AdsFunctions::Request& lastRequest() { return AdsFunctions::requests().back(); }

  std::unique_ptr<eng::KeyValueStore> previous_;
};

TEST_F(HeldReward, AKilledRunsRewardPaysTheNextOfferOfItsPlacementOnceWithoutAnAd) {
  earnAndDie("Get_Hints_Rwd");
  AppRun next;
  EXPECT_EQ(AdController::pendingReward(), "") << "handed over at the start";
  EXPECT_EQ(AdsFunctions::heldRewards("Get_Hints_Rwd"), 1);

  int speed = 0;
  AdsFunctions::ShowRewarded_Ad("Speed_boost_Rwd", [&] { ++speed; });
  EXPECT_EQ(lastRequest().kind, "rewarded") << "another placement still asks for an ad";
  next.world.runFor(30);
  EXPECT_EQ(speed, 1);
  EXPECT_EQ(AdsFunctions::heldRewards("Get_Hints_Rwd"), 1);

  int hints = 0;
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [&] { ++hints; });
  EXPECT_EQ(lastRequest().kind, "held_reward");
  AdsFunctions::ShowRewarded_Ad("Get_Hints_Rwd", [&] { ++hints; });
  EXPECT_EQ(lastRequest().kind, "rewarded") << "a second tap in the same frame gets an ad";
  EXPECT_EQ(hints, 0) << "paid on the next frame, as after an ad";
  next.world.runFrames(1, 0.02);
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(AdsFunctions::heldRewards("Get_Hints_Rwd"), 0);
  EXPECT_FALSE(eng::Prefs::HasKey(AdsFunctions::kHeldRewardPrefix + "Get_Hints_Rwd"));
}

TEST_F(HeldReward, AKillBeforeTheHeldRewardIsPaidKeepsIt) {
  earnAndDie("Env_Mob_Rwd");
  {
    AppRun killedAgain;
    ASSERT_EQ(AdsFunctions::heldRewards("Env_Mob_Rwd"), 1);
    int paid = 0;
    AdsFunctions::ShowRewarded_Ad("Env_Mob_Rwd", [&] { ++paid; });
    EXPECT_EQ(paid, 0);
  }  // killed before the next frame: the mop was not handed over
  AppRun last;
  EXPECT_EQ(AdsFunctions::heldRewards("Env_Mob_Rwd"), 1) << "kept, and not counted twice";
  int paid = 0;
  AdsFunctions::ShowRewarded_Ad("Env_Mob_Rwd", [&] { ++paid; });
  last.world.runFrames(1, 0.02);
  EXPECT_EQ(paid, 1);
}

}  // namespace
