/*
 * Exercises the audio manager on a small scene loaded from text, without a full level. Before each
 * test the fixture loads that scene and takes the manager from its static instance. The tests then
 * set the stored music and sound switches, call the manager and read the result from its two
 * sources or from the captured log. The last test loads the same scene again to check which
 * manager survives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::AudioManager;
using Tamsel::ClickType;
using Tamsel::Data;

// The level's audio object: the manager with its music and effects sources and the clip
// names of the level.
const char* kAudio = R"({"objects": [{"name": "Audio", "components": [{"type": "AudioManager", "fields": {
  "bgMusic": "Audio/Music:AudioSource", "sfx": "Audio/Sfx:AudioSource", "bgs": ["music1", "music2"],
  "button1": "button1", "button2": "button2", "openPanel": "openPanel", "upgrade": "upgrade",
  "doorOpen": "doorOpen"}}],
  "children": [{"name": "Music", "components": [{"type": "AudioSource"}]},
               {"name": "Sfx", "components": [{"type": "AudioSource"}]}]}]})";

class Audio : public test::Gameplay {
 protected:
  void SetUp() override {
    loadText(kAudio);
    // The scene must be loaded first, since loading is what registers the instance. If it is null,
    // the fatal assertion keeps the test body from running.
    am = AudioManager::instance.get();
    ASSERT_NE(am, nullptr);
  }
  AudioManager* am = nullptr;
};

TEST_F(Audio, WithSoundOffAClickStopsTheEffectsAndPlaysNothing) {
  Data::SetData_Int(Data::FileSound, 1);
  am->Play_Sfx(am->doorOpen);
  EXPECT_TRUE(am->sfx->isPlaying());
  // No game time passes between these calls, so the door clip cannot have run out by itself before
  // the check below.
  Data::SetData_Int(Data::FileSound, 0);
  am->Play_AudioButton(ClickType::SimpleButton);
  EXPECT_FALSE(am->sfx->isPlaying());
  Data::SetData_Int(Data::FileSound, 1);
  am->Play_AudioButton(ClickType::DoneButton);
  EXPECT_TRUE(am->sfx->isPlaying());
  seconds(0.3);
  EXPECT_FALSE(am->sfx->isPlaying()) << "a one-shot ends with its clip";
}

TEST_F(Audio, MusicSwitchesAndTrackChanges) {
  Data::SetData_Int(Data::FileMusic, 1);
  am->BackGrounds_Music(true, 0);
  EXPECT_TRUE(am->bgMusic->isPlaying());
  am->BackGrounds_Music(false, 1);
  EXPECT_EQ(am->bgMusic->clip().name(), "music2") << "the track changes before the stop";
  EXPECT_FALSE(am->bgMusic->isPlaying());
  Data::SetData_Int(Data::FileMusic, 0);
  // The calls above left music2 on the source, so finding music1 shows that this call changes the
  // track even with music off.
  am->BackGrounds_Music(0);
  EXPECT_EQ(am->bgMusic->clip().name(), "music1") << "music off: the track is still put on";
  EXPECT_FALSE(am->bgMusic->isPlaying()) << "and the source is left stopped";
}

TEST_F(Audio, MissingPiecesReportWithTheirOwnText) {
  eng::LogCapture log;
  am->Play_Sfx(nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "Play_Sfx() called with a null AudioClip!"), 1);
  am->sfx = nullptr;
  am->Play_Sfx(am->upgrade);
  am->Play_AudioButton(ClickType::OpenPanel);
  // The list is emptied while the source still exists, so the first call can only complain about
  // the list. It is still empty at the second call, where the exact count of one requires that
  // only the missing source is reported.
  am->bgs.clear();
  am->BackGrounds_Music(true);
  am->bgMusic = nullptr;
  am->BackGrounds_Music(0);
  EXPECT_EQ(log.count(eng::LogLevel::Error, "SFX AudioSource is missing in AudioManager!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Info, "SFX source is missing!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Info, "bgs are empty!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Info, "In AudioManager BG source is missing!"), 1);
}

TEST_F(Audio, OneManagerIsKeptAcrossLoadsAndItsMusicPlaysOn) {
  EXPECT_EQ(am->gameObject().scene(), world.scenes().keptScene());
  Data::SetData_Int(Data::FileMusic, 1);
  // Looping keeps the track from ending during the test, which would fail the final playing check.
  am->bgMusic->setLoop(true);
  am->BackGrounds_Music(true, 1);
  seconds(1);
  const float before = am->bgMusic->time();
  auto managers = [&] {
    std::vector<AudioManager*> all;
    world.findObjectsOfType(all, true);
    return all;
  };
  // One load would not show a build-up: if each newcomer were kept, the count would go 2, 3, 4
  // over the three visits instead of staying at 2.
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    loadText(kAudio);  // the same scene again, with an audio manager of its own
    EXPECT_EQ(AudioManager::instance.get(), am) << "the first one stays registered";
    const auto all = managers();
    ASSERT_EQ(all.size(), 2u) << "the kept one and the new scene's own, none piled up";
    for (AudioManager* m : all)
      if (m != am) {
        EXPECT_NE(m->gameObject().scene(), world.scenes().keptScene()) << "the newcomer goes with its scene";
      }
  }
  EXPECT_TRUE(am->bgMusic->isPlaying());
  EXPECT_GT(am->bgMusic->time(), before) << "the track plays on through the loads, not restarted";
}

}  // namespace
