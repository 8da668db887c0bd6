/*
 * Checks that resetGameState empties the static slots through which the managers and the rating
 * popup are reached, while the components behind them stay alive in their world.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameState.h"
#include "game/GameTypes.h"
#include "game/core/PoolManager.h"
#include "game/hub/GameManager.h"
#include "game/rateus/RateUs.h"
#include "game/tasks/TaskManager.h"

namespace {

struct Registered {
  Registered() { Tamsel::registerGameTypes(eng::TypeRegistry::instance()); }
};

// The Registered base is built before the `world` member, so the game's component types are known
// before a world exists to use them.
class GameState : public ::testing::Test, Registered {
 protected:
  // This body runs before `world` is destroyed, so the slots are emptied while the managers they
  // point to still exist.
  ~GameState() override { Tamsel::resetGameState(); }
  eng::World world;
};

// A live manager keeps its slot against newcomers; after the reset the next one takes it,
// as at process start, and the rating popup's opener is gone.
TEST_F(GameState, ResetLetsTheNextManagersRegisterWhileTheOldOnesLive) {
  auto* gm = world.createObject("GM")->addComponent<Tamsel::GameManager>();
  auto* tm = world.createObject("TM")->addComponent<Tamsel::TaskManager>();
  auto* pool = world.createObject("Pool")->addComponent<Tamsel::PoolManager>();
  Tamsel::RateUs::ShowRateUS = [] {};
  ASSERT_EQ(Tamsel::GameManager::instacne.get(), gm);

  // `gm` is still alive here, so a slot that reads as empty below was cleared by the reset and not
  // by the manager's destruction.
  Tamsel::resetGameState();
  EXPECT_FALSE(Tamsel::GameManager::instacne);
  EXPECT_FALSE(Tamsel::TaskManager::instance);
  EXPECT_FALSE(Tamsel::PoolManager::instance);
  EXPECT_FALSE(Tamsel::RateUs::ShowRateUS);

  auto* gm2 = world.createObject("GM2")->addComponent<Tamsel::GameManager>();
  EXPECT_EQ(Tamsel::GameManager::instacne.get(), gm2);
  EXPECT_NE(eng::Ref<Tamsel::TaskManager>(tm).get(), nullptr) << "the reset destroys nothing";
  EXPECT_NE(eng::Ref<Tamsel::PoolManager>(pool).get(), nullptr);
}

}  // namespace
