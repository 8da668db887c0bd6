// What a player hears, read from the mixer's own output (the capture backend mixes by the
// game clock, so every frame's sound is in the buffer before the next frame): the child's
// steps on a small floor, with music off and sound on, heard at the cadence of the walk,
// faster sprinting, per floor and quietly; the house with music and sound both off, silent
// however the child walks; its room tones under the sound switch; the dog heard everywhere,
// the father from the next room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/CaptureAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Room.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/FirstRunSound.h"
#include "game/audio/FootstepSound.h"
#include "game/core/Data.h"
#include "game/tools/ToolBoot.h"

namespace {

using Tamsel::Data;

constexpr double kFrame = 0.02;
constexpr int kWindow = 480;  // 10 ms of output

// A 60 m floor; a tiled room 20 m ahead of the child, who faces +z with the steps of the house.
constexpr const char* kFloor = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [60, 0.2, 60], "isStatic": true}}]},
  {"name": "Tiles", "position": [0, 1, 24], "components": [{"type": "Room", "fields": {"size": [8, 3, 8]}}]},
  {"name": "Player", "position": [0, 0.85, 0], "components": [
    {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6}},
    {"type": "FirstPersonController", "fields": {"walkSpeed": 2.5, "sprintSpeed": 4.5}},
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "FootstepSound", "fields": {"clip": "stepWood", "tileClip": "stepTile", "tileRooms": ["Tiles:Room"],
      "stride": 1.1, "volume": 0.5}}],
   "children": [{"name": "Camera", "position": [0, 0.6, 0], "components": [{"type": "AudioListener"}]}]}
]})";

class MixedSound : public ::testing::Test {
 protected:
  MixedSound() : previous_(eng::Prefs::install(eng::makeMemoryStore())) {
    Data::SetData_Int(Tamsel::FirstRunSound::kOnceKey, 1);
  }
  ~MixedSound() override {
    world.reset();
    eng::Prefs::install(std::move(previous_));
  }

  void boot(const char* sceneText, const char* scene = nullptr) {
    world = std::make_unique<eng::World>();
    auto backend = std::make_unique<eng::CaptureAudioBackend>([this](const float* s, int frames) {
      out.insert(out.end(), s, s + 2 * static_cast<std::size_t>(frames));
    });
    capture = backend.get();
    auto st = Tamsel::tools::bootWorld(*world, {TIPTOE_SOURCE_DIR "/scenes", std::move(backend)});
    ASSERT_TRUE(st) << st.error();
    auto r = sceneText ? world->scenes().loadFromText(sceneText, "Floor.json", eng::LoadSceneMode::Single).status()
                       : world->scenes().loadNow(scene).status();
    ASSERT_TRUE(r) << r.error();
    world->runFrames(1, kFrame);
  }
  // `s` seconds with the stick pushed forward (and sprint held), keeping the clips heard.
  void walk(double s, bool sprint = false, float forward = 1) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) {
      auto& in = eng::InputState::of(*world);
      in.move = {0, forward};
      in.sprint = sprint;
      world->runFrames(1, kFrame);
      for (const std::string& c : capture->activeClips()) heard.insert(c);
    }
  }
  // The starts of the sounds in out[from..]: 10 ms windows that rise above -50 dBFS after one
  // below it, in seconds from `from`.
  std::vector<double> onsets(std::size_t from) const {
    std::vector<double> at;
    bool loud = false;
    for (std::size_t w = from / 2; (w + kWindow) * 2 <= out.size(); w += kWindow) {
      double sum = 0;
      for (std::size_t i = 2 * w; i < 2 * (w + kWindow); ++i) sum += out[i] * out[i];
      const bool now = std::sqrt(sum / (2 * kWindow)) > 0.00316;
      if (now && !loud) at.push_back(static_cast<double>(w - from / 2) / eng::kMixRate);
      loud = now;
    }
    return at;
  }
  static double meanGap(const std::vector<double>& t) {
    return t.size() < 2 ? 0 : (t.back() - t.front()) / static_cast<double>(t.size() - 1);
  }
  float peak(std::size_t from) const {
    float p = 0;
    for (std::size_t i = from; i < out.size(); ++i) p = std::max(p, std::fabs(out[i]));
    return p;
  }

  std::unique_ptr<eng::World> world;
  eng::CaptureAudioBackend* capture = nullptr;
  std::vector<float> out;  // interleaved stereo, everything mixed so far
  std::set<std::string> heard;

 private:
  std::unique_ptr<eng::KeyValueStore> previous_;
};

TEST_F(MixedSound, TheChildsStepsAreHeardAtTheCadenceOfTheWalkQuietlyAndPerFloor) {
  Data::SetData_Int(Data::FileMusic, 0);
  Data::SetData_Int(Data::FileSound, 1);
  boot(kFloor);
  walk(1, false, 0);
  EXPECT_TRUE(onsets(0).empty()) << "standing: nothing";

  std::size_t from = out.size();
  walk(4);
  const auto walking = onsets(from);
  ASSERT_GE(walking.size(), 8u) << "2.5 m/s with a 1.1 m stride: about 2.3 steps a second";
  EXPECT_LE(walking.size(), 10u);
  EXPECT_NEAR(meanGap(walking), 1.1 / 2.5, 0.03);
  EXPECT_GT(peak(from), 0.05f) << "heard";
  EXPECT_LT(peak(from), 0.35f) << "quiet: under the music's peaks, far under the effects'";
  EXPECT_EQ(heard, std::set<std::string>{"stepWood"}) << "boards outside the tiled room";

  from = out.size();
  walk(2, true);
  const auto sprinting = onsets(from);
  EXPECT_NEAR(meanGap(sprinting), 1.1 / 4.5, 0.03) << "a sprint steps faster";

  heard.clear();
  walk(1.5, true);  // into the tiled room, 20 m from the start
  EXPECT_TRUE(heard.count("stepTile")) << "tiles in the tiled room";

  Data::SetData_Int(Data::FileSound, 0);
  from = out.size();
  walk(2, true, -1);
  EXPECT_EQ(peak(from), 0.0f) << "sound off: no steps";
}

TEST_F(MixedSound, TheHouseIsSilentWithMusicAndSoundOff) {
  Data::SetData_Int(Data::FileMusic, 0);
  Data::SetData_Int(Data::FileSound, 0);
  boot(nullptr, "GamePlay");
  walk(6);
  walk(2, true, -1);
  ASSERT_GT(out.size(), static_cast<std::size_t>(7 * eng::kMixRate * 2)) << "the mixer ran the whole time";
  EXPECT_EQ(peak(0), 0.0f) << "no music, no room tone, no step, no click";
}

TEST_F(MixedSound, TheHouseHasItsRoomTonesWithSoundOn) {
  Data::SetData_Int(Data::FileMusic, 0);
  Data::SetData_Int(Data::FileSound, 1);
  boot(nullptr, "GamePlay");
  walk(0.2, false, 0);
  for (const char* tone : {"fridgeHum", "clockTick", "tvMurmur"}) EXPECT_TRUE(heard.count(tone)) << tone;
  Data::SetData_Int(Data::FileSound, 0);
  walk(1.05, false, 0);  // the tones look at the switch once a second
  heard.clear();
  walk(0.5, false, 0);
  for (const char* tone : {"fridgeHum", "clockTick", "tvMurmur"}) EXPECT_FALSE(heard.count(tone)) << "switched off: " << tone;
}

TEST_F(MixedSound, TheDogsBarkCarriesToEveryRoom) {
  boot(nullptr, "GamePlay");
  const auto* bark = world->findAny("Environment/Hall/DogCorner/Dog")->getComponent<eng::AudioSource>();
  ASSERT_NE(bark, nullptr);
  const eng::Vector3 dog = bark->transform().position();
  std::vector<eng::Room*> rooms;
  world->findObjectsOfType(rooms, true);
  ASSERT_GE(rooms.size(), 7u);
  for (const eng::Room* room : rooms) {
    SCOPED_TRACE(room->gameObject().name());
    const eng::Vector3 ear = room->transform().position() + eng::Vector3{0, 1.45f, 0};
    // A bark heard at a fifth of its level or more: over the music, from anywhere in the house.
    EXPECT_GT(eng::spatialMix(ear, {1, 0, 0}, dog, bark->spatial()).gain, 0.2f);
  }
}

TEST_F(MixedSound, TheFathersStepsAreReadableFromTheNextRoom) {
  boot(nullptr, "GamePlay");
  const auto* steps = world->findAny("Father")->getComponent<eng::AudioSource>();
  ASSERT_NE(steps, nullptr);
  // Five metres is a room away in the house. His step's loudest 100 ms sit about 7 dB over
  // the music's middle at full level (the clip tests), so at 0.4 of it or more a step is
  // heard at the music's own level.
  EXPECT_GT(eng::spatialMix({0, 1.45f, 0}, {1, 0, 0}, {5, 0, 0}, steps->spatial()).gain, 0.4f);
}

}  // namespace
