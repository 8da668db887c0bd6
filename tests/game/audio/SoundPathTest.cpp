// Sound from the stored switch to the output: a level's audio object (the audio manager with
// its music and effects sources, and the first-run sound) started on its own, as after a new
// installation, on SDL's disk audio driver. The device stays paused and the test pumps its
// mixer, so what a played clip puts into the device's buffer is read back without waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SdlAudioBackend.h"
#include "game/audio/AudioManager.h"
#include "game/audio/FirstRunSound.h"
#include "game/core/Data.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::AudioManager;
using Tamsel::Data;

// Sets one environment variable for a test's life and puts the old value back.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

constexpr const char* kLevelAudio = R"({"objects": [
  {"name": "Audio", "components": [
    {"type": "AudioManager", "fields": {"bgMusic": "Audio/Music:AudioSource", "sfx": "Audio/Sfx:AudioSource",
      "bgs": ["music1", "music2"], "doorOpen": "doorOpen"}},
    {"type": "FirstRunSound"}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "fields": {"loop": true}}]},
                {"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "Camera", "position": [0, 1.45, 0], "components": [{"type": "Camera"}, {"type": "AudioListener"}]}
]})";

const std::string kRawFile =
    (std::filesystem::temp_directory_path() / ("tiptoe_disk_audio_" + std::to_string(::getpid()) + ".raw")).string();

class SoundPath : public ::testing::Test {
 protected:
  SoundPath() : previous_(eng::Prefs::install(eng::makeMemoryStore())) {}
  ~SoundPath() override {
    world.reset();  // closes the device before the driver's settings go
    eng::Prefs::install(std::move(previous_));
    std::filesystem::remove(kRawFile);
  }
  void SetUp() override {
    auto backend = std::make_unique<eng::SdlAudioBackend>(eng::SdlAudioSettings{.startPaused = true});
    ASSERT_TRUE(backend->open()) << "SDL's disk driver opens";
    ASSERT_EQ(backend->driverName(), "disk");
    sdl = backend.get();
    world = std::make_unique<eng::World>();
    auto st = Tamsel::tools::bootWorld(*world, {TIPTOE_SOURCE_DIR "/scenes", std::move(backend)});
    ASSERT_TRUE(st) << st.error();
    ASSERT_TRUE(world->scenes().loadFromText(kLevelAudio, "LevelAudio.json", eng::LoadSceneMode::Single));
    world->runFrames(1, 0.02);
  }
  // The loudest sample of the next `frames` frames of the device's output.
  float peak(int frames = 4800) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    sdl->mixNow(out.data(), frames);
    float p = 0;
    for (float v : out) p = std::max(p, std::fabs(v));
    return p;
  }

  Env driver{"SDL_AUDIODRIVER", "disk"};
  Env file{"SDL_DISKAUDIOFILE", kRawFile};
  std::unique_ptr<eng::World> world;
  eng::SdlAudioBackend* sdl = nullptr;

 private:
  std::unique_ptr<eng::KeyValueStore> previous_;
};

TEST_F(SoundPath, ANewInstallationHasMusicAndAPlayedClipReachesTheOutput) {
  EXPECT_EQ(Data::GetData_Int(Data::FileMusic), 1);
  EXPECT_EQ(Data::GetData_Int(Data::FileSound), 1);
  EXPECT_EQ(Data::GetData_Int(Tamsel::FirstRunSound::kOnceKey), 1);
  AudioManager* am = AudioManager::instance.get();
  ASSERT_NE(am, nullptr);
  EXPECT_TRUE(am->bgMusic->isPlaying()) << "the music starts with the level";
  EXPECT_GT(peak(), 0.01f);

  am->BackGrounds_Music(false);
  world->runFrames(1, 0.02);
  peak();  // the stop and its ramp
  ASSERT_EQ(peak(), 0.0f) << "quiet once the music stops";
  am->Play_Sfx(am->doorOpen);
  EXPECT_GT(peak(), 0.01f) << "the door's clip is in the device's buffer";

  peak(48000);  // let it end
  Data::SetData_Int(Data::FileSound, 0);
  am->Play_Sfx(am->doorOpen);
  EXPECT_EQ(peak(), 0.0f) << "sound switched off: nothing plays";
}

TEST_F(SoundPath, ASwitchTheMenuStoredIsKept) {
  // A player who switched music off in the menu: the level leaves the choice alone.
  world.reset();
  Data::SetData_Int(Tamsel::FirstRunSound::kOnceKey, 1);
  Data::SetData_Int(Data::FileMusic, 0);
  Data::SetData_Int(Data::FileSound, 1);
  SetUp();
  EXPECT_EQ(Data::GetData_Int(Data::FileMusic), 0);
  EXPECT_FALSE(AudioManager::instance->bgMusic->isPlaying());
  EXPECT_EQ(peak(), 0.0f);
}

}  // namespace
