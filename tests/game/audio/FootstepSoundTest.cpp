// A walking parent's footsteps on a small floor: the cadence follows the walk, and on SDL's
// dummy device (paused, the test pumps the mixer in step with the world) a parent walking on
// the listener's left is heard in the left ear, quieter the further away it walks.
#include "game/audio/FootstepSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Data.h"
#include "game/tools/ToolBoot.h"

namespace {

using eng::Vector3;
using Tamsel::Data;
using Tamsel::FootstepSound;

constexpr double kFrame = 0.02;  // seconds a world frame lasts
constexpr int kFrameSamples = 960;  // the mixer's frames in one world frame at 48 kHz

// A 40 x 40 m floor with its navigation mesh, the listener at head height facing +Z (its right
// is +X), and the mother standing at `at` with her steps' positional source. `wired`: the steps
// name their agent and source; otherwise they find the object's own.
std::string floorScene(Vector3 at, bool wired) {
  auto num = [](float v) { return std::to_string(v); };
  return R"({"objects": [
    {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
    {"name": "Floor", "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40], "isStatic": true}}]},
    {"name": "Camera", "position": [0, 1.5, 0], "components": [{"type": "AudioListener"}]},
    {"name": "Mother", "position": [)" + num(at.x) + ", 0, " + num(at.z) + R"(], "components": [
      {"type": "NavMeshAgent", "fields": {"speed": 1.5}},
      {"type": "AudioSource", "fields": {"spatialBlend": 1, "minDistance": 1.5, "maxDistance": 20, "playOnAwake": false}},
      {"type": "FootstepSound", "fields": {)" + std::string(wired ? R"("agent": "Mother:NavMeshAgent",
        "source": "Mother:AudioSource", )" : "") + R"("clip": "footstep"}}]}
  ]})";
}

class Footsteps : public ::testing::Test {
 protected:
  Footsteps() : previous_(eng::Prefs::install(eng::makeMemoryStore())) { Data::SetData_Int(Data::FileSound, 1); }
  ~Footsteps() override {
    world.reset();  // closes the device first
    eng::Prefs::install(std::move(previous_));
  }

  // `onDevice`: SDL's dummy device, paused, and the steps left to find their own agent and
  // source; otherwise the silent backend and the steps wired by name.
  void build(Vector3 at, bool onDevice = false) {
    world = std::make_unique<eng::World>();
    std::unique_ptr<eng::AudioBackend> backend;
    if (onDevice) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      auto sdlBackend = std::make_unique<eng::SdlAudioBackend>(eng::SdlAudioSettings{.startPaused = true});
      sdl = sdlBackend.get();
      backend = std::move(sdlBackend);
    }
    auto st = Tamsel::tools::bootWorld(*world, {TIPTOE_SOURCE_DIR "/scenes", std::move(backend)});
    ASSERT_TRUE(st) << st.error();
    auto r = world->scenes().loadFromText(floorScene(at, !onDevice), "Floor.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    world->runFrames(1, kFrame);
    steps = world->findAny("Mother")->getComponent<FootstepSound>();
    agent = world->findAny("Mother")->getComponent<eng::NavMeshAgent>();
    ASSERT_TRUE(steps && agent);
  }
  // Runs `s` seconds of frames; on the device, mixes each frame's sound and keeps its peaks.
  void walk(double s) {
    std::vector<float> out(kFrameSamples * 2);
    for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) {
      world->runFrames(1, kFrame);
      if (!sdl) continue;
      sdl->mixNow(out.data(), kFrameSamples);
      for (int f = 0; f < kFrameSamples; ++f) {
        left = std::max(left, std::fabs(out[2 * f]));
        right = std::max(right, std::fabs(out[2 * f + 1]));
      }
    }
  }

  std::unique_ptr<eng::World> world;
  eng::SdlAudioBackend* sdl = nullptr;
  FootstepSound* steps = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  float left = 0, right = 0;  // the loudest sample heard in each ear

 private:
  std::unique_ptr<eng::KeyValueStore> previous_;
};

TEST_F(Footsteps, OneStepPerStrideWhileWalkingAndNoneStandingOrSwitchedOff) {
  build({-6, 0, 5});
  walk(1);
  EXPECT_EQ(steps->stepsPlayed(), 0) << "standing";

  agent->SetDestination({6, 0, 5});
  walk(2);
  const int inTwoSeconds = steps->stepsPlayed();
  EXPECT_GE(inTwoSeconds, 3) << "about two steps a second at 1.5 m/s";
  EXPECT_LE(inTwoSeconds, 4);
  walk(8);
  EXPECT_NEAR(steps->stepsPlayed(), 12 / 0.75, 1) << "12 m walked, a step every 0.75 m";
  const int arrived = steps->stepsPlayed();
  walk(2);
  EXPECT_EQ(steps->stepsPlayed(), arrived) << "at the destination the steps stop";

  agent->speed = 3;
  agent->SetDestination({-6, 0, 5});
  walk(2);
  EXPECT_GE(steps->stepsPlayed() - arrived, 2 * inTwoSeconds - 1) << "twice the speed, twice the cadence";

  Data::SetData_Int(Data::FileSound, 0);
  const int before = steps->stepsPlayed();
  agent->SetDestination({6, 0, 5});
  walk(2);
  EXPECT_EQ(steps->stepsPlayed(), before) << "sound switched off: no steps";
}

TEST_F(Footsteps, AParentWalkingOnTheLeftIsHeardOnTheLeftAndFadesWithDistance) {
  // Walking past at 4 m, then at 12 m, from behind the listener's left shoulder to ahead of it.
  struct Heard {
    float left, right;
  };
  auto hear = [&](float x) {
    build({x, 0, -1.5f}, true);
    agent->SetDestination({x, 0, 1.5f});
    walk(2.5);
    EXPECT_GE(steps->stepsPlayed(), 3) << "at x = " << x;
    return Heard{left, right};
  };
  const Heard near = hear(-4);
  EXPECT_GT(near.left, 0.05f) << "heard";
  EXPECT_LT(near.right, 0.35f * near.left) << "mostly in the left ear";
  world.reset();
  left = right = 0;
  sdl = nullptr;
  const Heard far = hear(-12);
  EXPECT_GT(far.left, 0.005f) << "still heard at 12 m";
  EXPECT_LT(far.left, 0.5f * near.left) << "three times as far: well under half as loud";
  EXPECT_LT(far.right, far.left);
}

}  // namespace
