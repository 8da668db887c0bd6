/*
 * Checks how the clip catalogue takes in JSON and when rendered samples may be freed. Catalogue
 * text goes in through loadFromText and is read back with find() and size(), on success and on
 * failure. The sample tests first drive one AudioPcmSource directly through get() and release(),
 * then reach the same release through a world's memory pressure, where the scene a clip was last
 * started in matters. Freed amounts are in bytes, and the samples come from small lambdas, so no
 * sound files are needed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioService.h"
#include "engine/core/MemoryPressure.h"
#include "engine/core/SceneManager.h"

namespace {

TEST(AudioClipLibrary, CatalogueAddsClipsAndUpdatesKeepHandles) {
  eng::AudioClipLibrary lib;
  // This address is compared after the load, which updates the clip and adds another, so neither
  // step may move an existing clip.
  const eng::AudioClip* door = &lib.add({"door", 0.5f, {}});
  ASSERT_TRUE(lib.loadFromText(R"({"clips": [{"name": "door", "length": 0.8, "file": "audio/door.ogg"},
                                            {"name": "swipe", "length": 0.3}]})",
                               "clips.json"));
  EXPECT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib.find("door"), door) << "updated in place";
  EXPECT_FLOAT_EQ(door->length, 0.8f);
  EXPECT_EQ(door->file, "audio/door.ogg");
  EXPECT_FLOAT_EQ(lib.find("swipe")->length, 0.3f);
  EXPECT_EQ(lib.find("nope"), nullptr);
}

TEST(AudioClipLibrary, BadCataloguesFailWithTheEntryAndAddNothing) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The third case has a good entry before the bad one: the size of 0 checked below shows that a
  // catalogue is taken whole or not at all.
  const Case cases[] = {
      {"{", "clips.json: malformed JSON"},
      {R"([])", "clips.json: expected {\"clips\": [...]} at the top level"},
      {R"({"clips": [{"name": "a", "length": 1}, {"length": 1}]})", "clips.json: clips[1]: needs a non-empty \"name\" string"},
      {R"({"clips": [{"name": "a"}]})", "clips.json: clips[0]: needs a \"length\" in seconds, 0 or more"},
      {R"({"clips": [{"name": "a", "length": -1}]})", "clips.json: clips[0]: needs a \"length\" in seconds, 0 or more"},
      {R"({"clips": [{"name": "a", "length": 1, "volume": 1}]})", "clips.json: clips[0]: unknown key \"volume\""},
      {R"({"clips": [{"name": "a", "length": 1, "file": 3}]})", "clips.json: clips[0]: \"file\" must be a string"},
  };
  for (const auto& c : cases) {
    eng::AudioClipLibrary lib;
    auto st = lib.loadFromText(c.json, "clips.json");
    // Must hold before error() is read, since only a failed result has one.
    ASSERT_FALSE(st) << c.json;
    EXPECT_EQ(st.error(), c.error);
    EXPECT_EQ(lib.size(), 0u) << c.json;
  }
  eng::AudioClipLibrary lib;
  EXPECT_FALSE(lib.loadFile("/nonexistent/clips.json"));
}

// Rendered samples go only when no voice holds them and the source can render them again.
TEST(AudioSamples, AreDroppedOnlyWhenFreeAndMadeAgainOnTheNextPlay) {
  int renders = 0;
  eng::AudioPcmSource synth([&] {
    ++renders;
    eng::AudioPcm pcm;
    pcm.samples.assign(480, 0.5f);
    return pcm;
  });
  EXPECT_EQ(synth.release(), 0u) << "nothing rendered yet";
  // The first get() renders, and the pointer it returns is what counts as a voice; once that is
  // reset, release() frees 480 floats, 1920 bytes at 4 bytes each. The last get() then has to
  // render a second time.
  auto voice = synth.get();
  EXPECT_EQ(synth.release(), 0u) << "a voice holds them";
  voice.reset();
  EXPECT_EQ(synth.release(), 480 * sizeof(float));
  EXPECT_FALSE(synth.made());
  EXPECT_EQ(synth.get()->samples.size(), 480u);
  EXPECT_EQ(renders, 2) << "rendered again";

  eng::AudioPcm decoded;
  decoded.samples.assign(10, 0.1f);
  // Built from finished samples instead of a function, so there is nothing to render them again
  // with.
  const eng::AudioPcmSource fixed(std::move(decoded));
  EXPECT_EQ(fixed.release(), 0u) << "samples given as they are cannot be made again";
}

// Under memory pressure the world's sound drops the samples of clips not started since the
// latest scene load: a clip started in this scene keeps them.
TEST(AudioSamples, TheWorldsSoundDropsWhatNoClipOfThisSceneStarted) {
  eng::World world;
  auto& audio = eng::AudioService::install(world);
  auto clip = [&](const char* name) -> const eng::AudioClip& {
    auto source = std::make_shared<const eng::AudioPcmSource>([] {
      eng::AudioPcm pcm;
      pcm.samples.assign(1000, 0.25f);
      return pcm;
    });
    // Renders now and drops the pointer at once, so the samples exist but no voice holds them.
    // Without this call, a clip that never started would have nothing to free.
    source->get();
    return audio.clips().add({name, 1.0f / 48, {}, source});
  };
  const eng::AudioClip& menuMusic = clip("menuMusic");
  const eng::AudioClip& step = clip("step");
  audio.start(world, menuMusic, {});
  world.runFrames(1, 0.02);
  auto& pressure = eng::MemoryPressure::of(world);
  // One clip's samples are 4000 bytes; 8000 would mean the started clip had lost its own too.
  EXPECT_EQ(pressure.releaseUnused(), 1000 * sizeof(float)) << "only the clip never started";
  EXPECT_TRUE(menuMusic.samples->made());
  EXPECT_FALSE(step.samples->made());

  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects": []})", "next.json", eng::LoadSceneMode::Single));
  // The step's samples are already gone, so these 4000 bytes can only be the music's, whose start
  // now lies before the latest scene load.
  EXPECT_EQ(pressure.releaseUnused(), 1000 * sizeof(float)) << "the menu's music, after the next scene loaded";
  EXPECT_FALSE(menuMusic.samples->made());
}

}  // namespace
