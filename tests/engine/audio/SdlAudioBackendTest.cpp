/*
 * Drives the SDL backend by hand on a paused dummy device, so that voices advance by an exact
 * number of mixed frames instead of by the clock. The fixture opens the device, and the tests then
 * start voices, mix up to the last frame of a clip and one frame beyond, and check when the voice
 * ends. A second backend covers clips that come from files or cannot be loaded. The last test
 * covers the factory that chooses between SDL and the null backend, which depends on the driver
 * named in the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverEnv {
 public:
  explicit AudioDriverEnv(const char* driver) {
    // The value is copied into a string before setenv runs, since changing the variable may
    // invalidate the pointer from getenv.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  // Unset and set-but-empty are different states to restore, which is why the old value is an
  // optional and not just a string.
  ~AudioDriverEnv() {
    if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

// A backend on SDL's dummy device, kept paused so the test mixes every frame itself.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.open()) << "the dummy driver always opens"; }
  // Mixes `frames` frames and returns the first left sample.
  float mix(int frames) {
    // The output is stereo even for a mono clip, so two floats are needed per frame.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    backend.mixNow(out.data(), frames);
    backend.update(0);
    return out[0];
  }

  // Declared before the backend, so the driver is chosen before the backend exists and is restored
  // only after the backend has been destroyed.
  AudioDriverEnv env{"dummy"};
  eng::SdlAudioBackend backend{{.startPaused = true}};
  eng::AudioClipLibrary clips;
};

TEST_F(SdlAudioBackendTest, OpensTheDummyDeviceAndAClipPlaysForItsLength) {
  EXPECT_TRUE(backend.isOpen());
  EXPECT_EQ(backend.driverName(), "dummy");
  const eng::AudioClip& clip = clips.addSamples("tone", {eng::kMixRate, 1, std::vector<float>(480, 0.5f)});
  ASSERT_FLOAT_EQ(clip.length, 0.01f);
  // Volume 0.5 on samples of 0.5 gives the 0.25 expected below. As mix() returns the very first
  // sample, a new voice must start at full level with no ramp.
  const eng::VoiceId v = backend.start(clip, {0.5f, false});
  ASSERT_NE(v, eng::kNoVoice);
  // 479 of the clip's 480 frames leave the voice alive with one frame to go, and the mix(1) below
  // uses it up.
  EXPECT_FLOAT_EQ(mix(479), 0.25f);
  EXPECT_TRUE(backend.isActive(v));
  EXPECT_NEAR(backend.position(v), 479.0 / eng::kMixRate, 1e-9);
  mix(1);
  EXPECT_FALSE(backend.isActive(v));

  backend.close();
  EXPECT_FALSE(backend.isOpen());
  // A closed backend refuses the voice by returning kNoVoice, so callers need no check of their
  // own before starting a clip.
  EXPECT_EQ(backend.start(clip, {}), eng::kNoVoice);
  EXPECT_TRUE(backend.open()) << "opens again after a close";
}

TEST_F(SdlAudioBackendTest, ClipWithoutSamplesReadsItsFileOrPlaysSilenceForItsLength) {
  backend.close();  // the dummy driver has one device
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("tiptoe_sdl_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    const auto bytes = eng::encodeWav({eng::kMixRate, 1, std::vector<float>(96, -0.5f)});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the backend reads it.
    std::ofstream(dir / "door.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
  }
  eng::SdlAudioBackend withFiles({.assetDir = dir.string(), .startPaused = true});
  ASSERT_TRUE(withFiles.open());
  std::vector<float> out(2 * 96);

  // The clip is a temporary too, gone once start returns, so the voice mixed below cannot rely on
  // the AudioClip object. The null samples send the backend to door.wav, whose 96 frames last
  // 0.002 s.
  const eng::VoiceId door = withFiles.start({"door", 0.002f, "door.wav", nullptr}, {});
  withFiles.mixNow(out.data(), 95);
  // The file holds 16-bit samples, whose step is about 0.00003, so the value is compared with a
  // tolerance.
  EXPECT_NEAR(out[0], -0.5f, 1e-4f);
  EXPECT_TRUE(withFiles.isActive(door));
  withFiles.mixNow(out.data(), 1);
  EXPECT_FALSE(withFiles.isActive(door));

  eng::LogCapture log;
  const eng::AudioClip missing{"gone", 0.001f, "missing.wav", nullptr};
  // The second round plays the same missing clip again to show that it is silent each time but
  // reported once.
  for (int i = 0; i < 2; ++i) {
    const eng::VoiceId v = withFiles.start(missing, {});
    ASSERT_NE(v, eng::kNoVoice) << "a clip that cannot load still takes its time";
    // 0.001 s is 48 frames, so 47 leave the voice active and one more ends it.
    withFiles.mixNow(out.data(), 47);
    // The buffer still held the door's -0.5 here, so a zero shows that mixing writes silence and
    // does not leave old contents alone.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_TRUE(withFiles.isActive(v));
    withFiles.mixNow(out.data(), 1);
    EXPECT_FALSE(withFiles.isActive(v));
  }
  ASSERT_EQ(log.lines().size(), 1u) << "one warning per clip";
  EXPECT_NE(log.lines()[0].message.find("Audio clip 'gone' plays silent"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(MakeAudioBackend, PicksSdlWhenADeviceOpensAndTheNullBackendWithOneWarningOtherwise) {
  {
    AudioDriverEnv env("dummy");
    eng::LogCapture log;
    auto backend = eng::makeAudioBackend();
    // The factory returns a base pointer, and the cast is how the test learns which backend is
    // behind it.
    EXPECT_NE(dynamic_cast<eng::SdlAudioBackend*>(backend.get()), nullptr);
    EXPECT_TRUE(backend->isOpen());
    EXPECT_TRUE(log.lines().empty());
  }
  {
    AudioDriverEnv env("no-such-driver");
    eng::LogCapture log;
    eng::World world;
    // The service is installed inside the log capture, so a second warning from it would be
    // counted below along with the factory's.
    auto& audio = eng::AudioService::install(world, eng::makeAudioBackend());
    EXPECT_NE(dynamic_cast<eng::NullAudioBackend*>(&audio.backend()), nullptr);
    EXPECT_TRUE(audio.backend().isOpen());
    ASSERT_EQ(log.lines().size(), 1u) << "the factory warns once and the service keeps its backend";
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].message.find("Audio device unavailable (SDL audio: "), std::string::npos);
  }
}

}  // namespace
