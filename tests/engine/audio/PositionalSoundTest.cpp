// Positional sound through the whole path: an AudioSource heard from the AudioListener,
// mixed by the SDL backend on the dummy device (paused, so the test pumps the frames).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// One stereo frame as the listener hears it.
struct Channels {
  float left = 0, right = 0;
};

// Each test gets its own World, audio service and paused device. Since the device does not pull
// sound by itself, the mixer moves on only when hear() is called.
class Positional : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = std::make_unique<eng::SdlAudioBackend>(eng::SdlAudioSettings{.startPaused = true});
    // The raw pointer is taken before the move, since the service owns the backend afterwards and
    // the tests still need mixNow, which they call on the SDL type.
    sdl = backend.get();
    auto& audio = eng::AudioService::install(world, std::move(backend));
    ASSERT_EQ(&audio.backend(), sdl) << "the dummy device opens";
    // A constant level of 0.5 makes each output sample simply 0.5 times the channel gain, with no
    // waveform phase to allow for. The tone has 4800 frames, or 0.1 s.
    tone = &audio.clips().addSamples("tone", {eng::kMixRate, 1, std::vector<float>(4800, 0.5f)});
    // The listener stands at the origin facing +Z, so its right is +X.
    world.createObject("Camera")->addComponent<eng::AudioListener>();
  }

  // Builds a looping source at a point, ready but not yet playing. The blend is 0 for plain stereo
  // and 1 for fully positional, with distances running from 1 to 20.
  eng::AudioSource* source(eng::Vector3 at, float blend) {
    auto* g = world.createObject("Source");
    g->transform().setPosition(at);
    auto* s = g->addComponent<eng::AudioSource>();
    s->setSpatial({blend, 1, 20});
    s->setLoop(true);
    s->setClip(tone);
    return s;
  }
  // Runs a frame (sources follow the listener in LateUpdate), then mixes 64 frames.
  Channels hear() {
    world.runFrames(1, 0.02);
    std::vector<float> out(128);
    // A changed gain is reached gradually, so this first block is thrown away and the second is
    // read once the level has settled.
    sdl->mixNow(out.data(), 64);  // ramps to the new mix
    sdl->mixNow(out.data(), 64);
    // 64 stereo frames fill 128 floats, so the last two entries are the left and right of the
    // final frame.
    return {out[126], out[127]};
  }

  // The two pointers below own nothing: sdl belongs to the service and tone to its clip library,
  // so neither may be used once the service is gone.
  eng::World world;
  eng::SdlAudioBackend* sdl = nullptr;
  const eng::AudioClip* tone = nullptr;
};

TEST_F(Positional, ASourceOnTheListenersLeftPansLeftAndFallsOffWithDistance) {
  auto* s = source({-3, 0, 0}, 1);
  s->play();
  const Channels left = hear();
  EXPECT_GT(left.left, 0.1f);
  EXPECT_LT(left.right, 0.01f) << "straight to the left: nothing in the right ear";
  // The fade is (20 - 3) / (20 - 1) = 17/19, and 1/3 is the distance falloff, so the expected
  // level is 0.5 / 3 * 17/19, about 0.149.
  EXPECT_NEAR(left.left, 0.5f / 3 * (17.0f / 19), 1e-4f) << "1 m / 3 m, faded by 3 m of the 1 to 20 m range";

  s->transform().setPosition({0, 0, 2});
  const Channels ahead = hear();
  EXPECT_NEAR(ahead.left, ahead.right, 1e-4f) << "followed every frame: ahead is centred";
  // About 8.5 m away, ahead and to the right, against 2 m for the position before. That is why
  // even the louder ear must be quieter than it was.
  s->transform().setPosition({6, 0, 6});
  const Channels right = hear();
  EXPECT_GT(right.right, right.left);
  EXPECT_LT(right.right, ahead.right) << "further away is quieter";
  s->transform().setPosition({30, 0, 0});
  const Channels far = hear();
  EXPECT_EQ(far.left + far.right, 0.0f) << "silent beyond maxDistance";
}

TEST_F(Positional, APlainSourceAndNoListenerLeaveTheSoundAsItWas) {
  auto* plain = source({-3, 0, 0}, 0);
  plain->play();
  Channels c = hear();
  EXPECT_FLOAT_EQ(c.left, 0.5f);
  EXPECT_FLOAT_EQ(c.right, 0.5f);
  // The tone loops, so without this stop it would be added to what the next source plays.
  plain->stop();

  auto* placed = source({0, 0, 0}, 0);
  // The source has blend 0 and stands on the listener, so the difference between left and right
  // can come only from the point passed here.
  placed->playOneShotAt(tone, {-2, 0, 0});
  c = hear();
  EXPECT_GT(c.left, c.right) << "a one-shot given a point is heard from it";

  // The one-shot has 4800 frames and hear() mixes 128, so it would still be sounding and would
  // spoil the exact 0.5 expected below.
  placed->stop();
  world.findAny("Camera")->setActive(false);
  source({-3, 0, 0}, 1)->play();
  c = hear();
  EXPECT_FLOAT_EQ(c.left, 0.5f) << "no listener: plain stereo";
  EXPECT_FLOAT_EQ(c.right, 0.5f);
}

}  // namespace
