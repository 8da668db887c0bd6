/*
 * Plays clips through eng::AudioSource in a World whose AudioService runs on the null backend,
 * which keeps voices and moves them on as frames pass, so tests can read their count, volume and
 * clip. The fixture installs the service and adds three clips before a source is made; tests then
 * call the source, run frames of 0.1 s and compare its state with the backend's voices. The last
 * tests load sources from scene data, use a world without a service and install a backend that
 * can't open.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

using eng::AudioSource;

// A world with an AudioService on the null backend and three clips.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : audio(eng::AudioService::install(world)) {
    // The cast gives null when the service runs on some other backend, which the first test rules
    // out.
    backend = dynamic_cast<eng::NullAudioBackend*>(&audio.backend());
    // The library returns references, and their addresses are kept while more clips are added, so
    // they have to stay valid as it grows.
    door = &audio.clips().add({"door", 1.0f, "audio/door.ogg"});
    music = &audio.clips().add({"music", 2.0f, {}});
    click = &audio.clips().add({"click", 0.25f, {}});
  }
  AudioSource* makeSource(const eng::AudioClip* clip, bool loop = false) {
    auto* s = world.createObject("Speaker")->addComponent<AudioSource>();
    s->setLoop(loop);
    s->setClip(clip);
    return s;
  }

  // Declared before `audio` because members are built in order, and install() needs a finished
  // world.
  eng::World world;
  eng::AudioService& audio;
  eng::NullAudioBackend* backend = nullptr;
  const eng::AudioClip* door = nullptr;
  const eng::AudioClip* music = nullptr;
  const eng::AudioClip* click = nullptr;
};

TEST_F(AudioSourceTest, NonLoopingClipPlaysForItsLengthOfRealTimeWhateverTheTimeScale) {
  ASSERT_NE(backend, nullptr);
  for (float timeScale : {1.0f, 0.0f, 0.25f}) {
    SCOPED_TRACE(timeScale);
    // Scales game time only. At 0 game time stands still, yet the clip has to end after the same
    // ten frames.
    world.time().timeScale = timeScale;
    auto* s = makeSource(door);
    s->play();
    world.runFrames(9, 0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.9f, 1e-4f);
    world.runFrames(1, 0.1);
    EXPECT_FALSE(s->isPlaying()) << "1 s clip after 1 s";
    EXPECT_EQ(s->time(), 0.0f);
    world.destroy(&s->gameObject());
  }
}

TEST_F(AudioSourceTest, LoopingClipStaysPlayingAndItsTimeWraps) {
  auto* s = makeSource(door, true);
  s->play();
  // 2.5 s of a 1 s loop leaves the clip at 0.5 s. Once looping is off five frames remain, so it
  // still plays after four and ends with the fifth.
  world.runFrames(25, 0.1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->setLoop(false);
  world.runFrames(4, 0.1);
  EXPECT_TRUE(s->isPlaying());
  world.runFrames(1, 0.1);
  EXPECT_FALSE(s->isPlaying()) << "turning looping off lets the current loop finish";
}

// A clip started from a component's Update has not sounded for that frame's time yet.
class PlaysInFirstUpdate : public eng::Component {
 public:
  void Update() override {
    // Without this guard each Update would call play() again, and play() on a playing source
    // restarts the clip.
    if (done_) return;
    done_ = true;
    getComponent<AudioSource>()->play();
  }

 private:
  bool done_ = false;
};

TEST_F(AudioSourceTest, ClipStartedDuringAFrameCountsTimeFromThatFrame) {
  eng::TypeRegistry::instance().add<PlaysInFirstUpdate>("PlaysInFirstUpdate");
  auto* s = makeSource(door);
  s->gameObject().addComponent<PlaysInFirstUpdate>();
  // The clip starts within this frame, so the frame's 0.1 s does not count. The 1 s clip then
  // needs ten more frames, eleven in all.
  world.runFrames(1, 0.1);
  ASSERT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  world.runFrames(9, 0.1);
  EXPECT_TRUE(s->isPlaying());
  world.runFrames(1, 0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtScaledVolumeAndStopWithTheSource) {
  auto* s = makeSource(music, true);
  s->setVolume(0.8f);
  s->play();
  world.runFrames(1, 0.1);
  s->playOneShot(click, 0.5f);
  EXPECT_EQ(backend->activeVoiceCount(), 2);
  // The 0.25 s one-shot runs out during the third of these frames, while the main clip moves from
  // 0.1 to 0.4 s.
  world.runFrames(3, 0.1);
  EXPECT_EQ(backend->activeVoiceCount(), 1) << "the 0.25 s one-shot ended on its own";
  EXPECT_NEAR(s->time(), 0.4f, 1e-4f) << "the clip went on under it";

  s->playOneShot(click, 2.0f);
  EXPECT_EQ(backend->activeVoiceCount(), 2);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotAloneMakesTheSourcePlayUntilItEnds) {
  auto* s = makeSource(nullptr);
  // There is no main clip, so isPlaying() has to count one-shots too, while time() has nothing to
  // report and stays at 0.
  s->playOneShot(click, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f) << "time is the main clip's";
  world.runFrames(2, 0.1);
  EXPECT_TRUE(s->isPlaying());
  world.runFrames(1, 0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotScaleReachTheVoices) {
  auto* s = makeSource(music, true);
  s->setVolume(0.8f);
  s->play();
  s->playOneShot(click, 0.5f);
  // Ids follow the order of the starts: 1 is the main clip and 2 the one-shot. The pointers are
  // read again after each setter, which shows that changes reach voices already playing.
  const auto* mainVoice = backend->voice(1);
  const auto* shot = backend->voice(2);
  ASSERT_TRUE(mainVoice && shot);
  EXPECT_FLOAT_EQ(mainVoice->volume, 0.8f);
  // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(shot->volume, 0.4f);
  s->setMute(true);
  EXPECT_EQ(mainVoice->volume, 0.0f);
  EXPECT_EQ(shot->volume, 0.0f);
  EXPECT_TRUE(s->isPlaying()) << "muted voices keep playing";
  s->setMute(false);
  // Clamped to 1. The one-shot keeps its scale of 0.5, so its voice goes to 0.5 and not to 1.
  s->setVolume(3.0f);
  EXPECT_EQ(s->volume(), 1.0f);
  EXPECT_FLOAT_EQ(mainVoice->volume, 1.0f);
  EXPECT_FLOAT_EQ(shot->volume, 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndPlayOrUnPauseResumes) {
  auto* s = makeSource(door);
  s->play();
  s->playOneShot(click);
  world.runFrames(2, 0.1);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  // These 2 s are longer than either clip, so both voices would be gone if time ran on during a
  // pause.
  world.runFrames(20, 0.1);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(backend->activeVoiceCount(), 2) << "the paused one-shot did not run out";
  s->pause();
  s->play();
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f) << "play after pause resumes rather than restarts";
  s->play();
  EXPECT_EQ(s->time(), 0.0f) << "play while playing restarts";
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
  auto* s = makeSource(door);
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // No play() follows: enabling alone starts the clip from here.
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
  s->setEnabled(false);
  EXPECT_EQ(backend->activeVoiceCount(), 0);
  eng::LogCapture log;
  // A disabled source refuses both kinds of play with the same warning, hence the count of 2, and
  // starts no voice in the backend.
  s->play();
  s->playOneShot(click);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "Can not play a disabled audio source"), 2);
  EXPECT_EQ(backend->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, NullClipOneShotWarnsAndPlaysNothing) {
  auto* s = makeSource(door);
  // Ends anything already playing, so that isPlaying() below speaks for the null one-shot alone.
  s->stop();
  eng::LogCapture log;
  s->playOneShot(nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "PlayOneShot was called with a null AudioClip."), 1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  auto* s = makeSource(door);
  s->play();
  // Stops the old voice without starting the new clip. The play() further down then makes the
  // backend's second voice, which is why id 2 is read.
  s->setClip(music);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_EQ(backend->voice(2)->clip, "music");
}

TEST_F(AudioSourceTest, SceneDataNamesClipsAndPlaysOnAwake) {
  auto id = world.scenes().loadFromText(R"({"objects": [{"name": "Radio", "components": [
      {"type": "AudioSource", "fields": {"clip": "music", "loop": true, "volume": 0.5}}]}]})",
                                        "radio.json");
  ASSERT_TRUE(id) << id.error();
  auto* s = world.find("Radio")->getComponent<AudioSource>();
  // The name in the scene text resolves to the very clip object the fixture added, and the dump
  // below turns it back into the name.
  EXPECT_EQ(s->clip().get(), music);
  // Neither play() nor a frame has run yet, so the load itself started the clip.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(eng::dumpFields(*s)["clip"], "music");

  auto bad = world.scenes().loadFromText(
      R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "nope"}}]}]})",
      "bad.json");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "bad.json: object 'Radio': AudioSource.clip: unknown audio clip \"nope\"");
}

TEST(AudioSceneWithoutService, ClipNamesFailTheLoadAndSourcesStaySilent) {
  eng::World world;
  // The clip's name can't be resolved without a service, so the load fails and the message says
  // what is needed.
  auto bad = world.scenes().loadFromText(
      R"({"objects": [{"name": "R", "components": [{"type": "AudioSource", "fields": {"clip": "music"}}]}]})", "x.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("needs an AudioService"), std::string::npos) << bad.error();

  eng::LogCapture log;
  // Built by hand, so no name has to be looked up and the source reaches the point of playing
  // without a service.
  eng::AudioClip clip{"c", 1, {}};
  auto* s = world.createObject("R")->addComponent<AudioSource>();
  s->playOneShot(&clip);
  s->playOneShot(&clip);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.lines().size(), 1u) << "one warning per source";
}

// An audio backend whose open() fails with a known text; the other methods just fill in the
// interface with do-nothing results.
class FailingBackend final : public eng::AudioBackend {
 public:
  eng::Status open() override { return eng::Status::fail("no device"); }
  void close() override {}
  bool isOpen() const override { return false; }
  eng::VoiceId start(const eng::AudioClip&, const eng::VoiceSettings&) override { return eng::kNoVoice; }
  void stop(eng::VoiceId) override {}
  void setPaused(eng::VoiceId, bool) override {}
  void setVolume(eng::VoiceId, float) override {}
  void setLoop(eng::VoiceId, bool) override {}
  void setPan(eng::VoiceId, float) override {}
  bool isActive(eng::VoiceId) const override { return false; }
  double position(eng::VoiceId) const override { return 0; }
  void update(double) override {}
};

TEST(AudioServiceOpen, BackendThatCannotOpenFallsBackToTheNullOneWithAWarning) {
  eng::World world;
  eng::LogCapture log;
  // install() opens the backend it is given. When that fails it warns with open()'s own error text
  // and puts the null backend in its place, which has to be open by the time install() returns.
  auto& audio = eng::AudioService::install(world, std::make_unique<FailingBackend>());
  EXPECT_TRUE(log.contains("Audio device unavailable (no device)"));
  EXPECT_NE(dynamic_cast<eng::NullAudioBackend*>(&audio.backend()), nullptr);
  EXPECT_TRUE(audio.backend().isOpen());
  EXPECT_EQ(&eng::AudioService::install(world), &audio) << "one service per world";
}

}  // namespace
