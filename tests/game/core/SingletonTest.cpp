/*
 * Runs two kinds of singleton in a real World: Service, the persistent kind that outlives scene
 * loads, and PoolManager, the kind that belongs to a scene. The tests create objects directly or
 * load them from JSON, then check who holds the instance. The kinds treat a newcomer differently:
 * the persistent one destroys the second holder's whole object, while the scene one leaves it
 * alive but unregistered.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/core/PoolManager.h"
#include "game/core/Singletons.h"

namespace {

class Service : public Tamsel::GenericSingletonClass<Service> {
 public:
  int awakes = 0;
  void Awake() override {
    GenericSingletonClass::Awake();
    ++awakes;
  }
};

struct Registered {
  Registered() {
    Tamsel::registerGameTypes(eng::TypeRegistry::instance());
    eng::TypeRegistry::instance().add<Service>("Service");
  }
};

// Being a base class, Registered is constructed before the world member, so the types are in the
// registry before the world exists.
class Singletons : public ::testing::Test, Registered {
 protected:
  eng::World world;
};

TEST_F(Singletons, SecondPersistentInstanceDestroysItsWholeObject) {
  auto* first = world.createObject("First")->addComponent<Service>();
  auto* dupObj = world.createObject("Dup");
  auto* child = world.createObject("Child", dupObj);
  // After the frame the raw pointers may dangle; a Ref can still be asked whether its object
  // lives.
  eng::Ref<eng::GameObject> dupRef(dupObj), childRef(child);
  dupObj->addComponent<Service>();
  world.runFrames(1, 0.02);
  EXPECT_FALSE(dupRef);
  EXPECT_FALSE(childRef) << "everything on the newcomer goes";
  EXPECT_EQ(Service::Instance(), first);
}

TEST_F(Singletons, InstanceFindsOrCreatesAndSurvivesSceneLoads) {
  auto* made = Service::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Service");
  EXPECT_EQ(Service::Instance(), made);
  // Two single-mode loads in a row: the instance has to outlast the replacement of the scene it
  // was created beside and of the next one.
  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects":[{"name":"X"}]})", "a.json", eng::LoadSceneMode::Single));
  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects":[{"name":"Y"}]})", "b.json", eng::LoadSceneMode::Single));
  world.runFrames(1, 0.02);
  EXPECT_EQ(Service::Instance(), made);
  EXPECT_EQ(made->gameObject().scene(), world.scenes().keptScene());
}

TEST_F(Singletons, SceneSingletonOfAReloadedSceneTakesOver) {
  const char* scene = R"({"objects":[{"name":"Pool","components":[{"type":"PoolManager"}]}]})";
  ASSERT_TRUE(world.scenes().loadFromText(scene, "GamePlay.json", eng::LoadSceneMode::Single));
  auto* first = Tamsel::PoolManager::instance.get();
  ASSERT_NE(first, nullptr);
  // A duplicate in the same scene is not registered and not destroyed.
  auto* dup = world.createObject("Pool2")->addComponent<Tamsel::PoolManager>();
  world.runFrames(1, 0.02);
  EXPECT_EQ(Tamsel::PoolManager::instance.get(), first);
  EXPECT_NE(eng::Ref<Tamsel::PoolManager>(dup).get(), nullptr);

  ASSERT_TRUE(world.scenes().loadFromText(scene, "GamePlay.json", eng::LoadSceneMode::Single));
  auto* second = Tamsel::PoolManager::instance.get();
  ASSERT_NE(second, nullptr);
  // Compared by scene, not with first: that object went with the old scene, and a new one could
  // reuse its address.
  EXPECT_EQ(second->gameObject().scene(), world.scenes().activeScene()->id) << "the new scene's manager";
}

}  // namespace
