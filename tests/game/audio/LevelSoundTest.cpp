// The levels' sounds that warn a stealth player come from where their source stands: every
// walking character carries its footsteps on a positional source, and the dog's barking and
// the oven's hum are positional. A level that loses one of them fails here, naming the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/adversaries/Dog.h"
#include "game/ai/Ai_System.h"
#include "game/audio/FootstepSound.h"
#include "game/fixtures/Oven.h"
#include "support/GameplayFixture.h"

namespace {

struct Level {
  const char* name;
  const char* scene;
};

void PrintTo(const Level& l, std::ostream* os) { *os << l.name; }

class LevelSound : public test::Gameplay, public ::testing::WithParamInterface<Level> {
 protected:
  void SetUp() override { load(GetParam().scene); }
  // The object's path for a failure line.
  static std::string where(const eng::Component& c) { return c.gameObject().path(); }
  static bool positional(const eng::AudioSource* s) { return s && s->spatial().blend == 1.0f; }
};

TEST_P(LevelSound, WarningSoundsComeFromTheirSource) {
  std::vector<Tamsel::Ai_System*> walkers;
  world.findObjectsOfType(walkers, true);
  for (auto* w : walkers) {
    auto* steps = w->getComponent<Tamsel::FootstepSound>();
    ASSERT_NE(steps, nullptr) << where(*w) << " walks without footsteps";
    EXPECT_EQ(steps->clip.name(), "footstep") << where(*w);
    EXPECT_EQ(steps->agent.get(), w->m_NavMeshAgent.get()) << where(*w) << ": paced by the agent that walks it";
    EXPECT_TRUE(positional(steps->source.get())) << where(*w);
  }
  std::vector<Tamsel::Dog*> dogs;
  world.findObjectsOfType(dogs, true);
  for (auto* d : dogs) EXPECT_TRUE(positional(d->barking.get())) << where(*d);
  std::vector<Oven*> ovens;
  world.findObjectsOfType(ovens, true);
  for (auto* o : ovens) EXPECT_TRUE(positional(o->ovenSound.get())) << where(*o);
  EXPECT_FALSE(walkers.empty()) << "every level has someone walking";
}

INSTANTIATE_TEST_SUITE_P(, LevelSound,
                         ::testing::Values(Level{"House", "GamePlay"}, Level{"Rules", "Rules"},
                                           Level{"TestLevel", test::kTestLevel}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
