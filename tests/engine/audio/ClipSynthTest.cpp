/*
 * Checks the synthesised clips as sound: that the expected set is there, that lengths, levels and
 * loop seams hold, and that rendering is repeatable and put off until a clip's samples are asked
 * for. The signal tests read finished PCM through renders(), which makes the whole set on its
 * first call and keeps it, so they can run alone or in another order. The repeatability test makes
 * a second render and compares it with the kept one. The library test goes through a World and its
 * AudioService instead, and looks at whether a clip has been rendered before it asks for samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace {

// Every clip is rendered once for the whole suite; tests that need a second render make it.
const std::map<std::string, eng::AudioPcm>& renders() {
  // A function-local static is filled on the first call and kept until the process ends. Callers
  // get a const reference, so one test cannot alter what another reads.
  static const auto all = [] {
    std::map<std::string, eng::AudioPcm> m;
    for (const auto& info : eng::synthClips()) m.emplace(std::string(info.name), eng::synthesizeClip(info.name).value());
    return m;
  }();
  return all;
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

TEST(ClipSynth, MakesEveryGameClipAtItsLength) {
  const char* const names[] = {"button1",     "button2",        "openPanel",       "pickObj",
                               "dropObj",     "upgrade",        "swipe",           "doorOpen",
                               "doorClose",   "drawerOpen",     "drawerClose",     "fridgeDoorOpen",
                               "fridgeDoorClose", "electricitySwitch", "pressButton", "barking",
                               "footstep",    "ovenHum",     "stepWood",       "stepTile",
                               "fridgeHum",   "clockTick",   "tvMurmur",       "alertSting",
                               "music1",      "music2"};
  // The room tones and the oven's hum loop under the scene; everything else plays once.
  const auto roomLoop = [](const std::string& n) {
    return n == "ovenHum" || n == "fridgeHum" || n == "clockTick" || n == "tvMurmur";
  };
  // With the count equal and each name looked up below, a newly added clip fails here until it is
  // listed too.
  ASSERT_EQ(eng::synthClips().size(), std::size(names));
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const eng::SynthClipInfo* info = eng::findSynthClip(name);
    ASSERT_NE(info, nullptr);
    const bool music = std::string(name).starts_with("music");
    EXPECT_EQ(info->loops, music || roomLoop(name));
    if (music) {
      EXPECT_GE(info->length, 4.0f);
      EXPECT_LE(info->length, 20.0f);
    } else if (roomLoop(name)) {
      EXPECT_GE(info->length, 2.0f);
      EXPECT_LE(info->length, 4.0f);
    } else {
      EXPECT_GT(info->length, 0.05f);
      EXPECT_LE(info->length, 2.0f);
    }
    const eng::AudioPcm& pcm = renders().at(name);
    EXPECT_EQ(pcm.sampleRate, eng::kMixRate);
    EXPECT_EQ(pcm.channels, info->channels);
    // The length is a float in seconds, so the product can land a hair off a whole frame; rounding
    // absorbs that where truncation could lose one. At 48000 Hz, 0.85 s comes to 40800 frames.
    EXPECT_EQ(pcm.frames(), static_cast<std::size_t>(std::lround(info->length * eng::kMixRate)));
    // peak() would pass over a NaN, because std::max keeps its first argument when the comparison
    // is false, so finiteness needs its own check.
    EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](float x) { return std::isfinite(x); }));
    const float p = peak(pcm.samples);
    EXPECT_GT(p, 0.3f) << "audible";
    EXPECT_LE(p, 0.8f) << "headroom for several at once";
    if (!info->loops) {
      EXPECT_LT(std::fabs(pcm.samples.back()), 1e-3f) << "one-shots end without a click";
    }
  }
  EXPECT_EQ(eng::findSynthClip("nope"), nullptr);
  auto bad = eng::synthesizeClip("nope");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "no synthesised clip is called \"nope\"");
}

// RMS in dBFS of each 100 ms of a clip (both channels together), in order.
std::vector<double> windowsDb(const eng::AudioPcm& pcm) {
  const auto ch = static_cast<std::size_t>(pcm.channels);
  // Samples are interleaved, so a window is counted in samples, not frames: at 48000 Hz a stereo
  // clip gives 4800 frames times 2, or 9600 values.
  const std::size_t w = static_cast<std::size_t>(pcm.sampleRate / 10) * ch;
  std::vector<double> out;
  // A tail shorter than a whole window is left out, so a 0.85 s clip gives eight values.
  for (std::size_t i = 0; i + w <= pcm.samples.size(); i += w) {
    double sum = 0;
    for (std::size_t j = i; j < i + w; ++j) sum += static_cast<double>(pcm.samples[j]) * pcm.samples[j];
    // The mean square is held at 1e-12 or more, so digital silence reads -120 dB and not minus
    // infinity. The factor is 10, not 20, because the value is still a square.
    out.push_back(10 * std::log10(std::max(sum / static_cast<double>(w), 1e-12)));
  }
  return out;
}

TEST(ClipSynth, MusicSitsAboutMinusTwentyAndEveryEffectStandsAboveIt) {
  for (const char* music : {"music1", "music2"}) {
    SCOPED_TRACE(music);
    std::vector<double> w = windowsDb(renders().at(music));
    // The median keeps a few very loud or silent windows from moving the reference level.
    // nth_element sorts only as far as needed to put the right value at the middle index; a 4 s
    // clip has 40 windows, and index 20 is read.
    std::nth_element(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2), w.end());
    const double median = w[w.size() / 2];
    EXPECT_GT(median, -24);
    EXPECT_LT(median, -18);
    for (const auto& info : eng::synthClips()) {
      const std::string name(info.name);
      // The loops lie under everything; the child's own steps are quiet by design.
      if (info.loops || name == "stepWood" || name == "stepTile") continue;
      const std::vector<double> e = windowsDb(renders().at(name));
      // An effect is judged by its loudest 100 ms, not its average, so a short hit with a long
      // decay can pass. With the music at -20 dB, that window has to reach -15 dB.
      EXPECT_GE(*std::max_element(e.begin(), e.end()), median + 5) << name << " is lost under the music";
    }
  }
}

TEST(ClipSynth, RendersTheSameBytesEveryTime) {
  for (const auto& info : eng::synthClips()) {
    SCOPED_TRACE(std::string(info.name));
    const eng::AudioPcm again = eng::synthesizeClip(info.name).value();
    const eng::AudioPcm& first = renders().at(std::string(info.name));
    ASSERT_EQ(again.samples.size(), first.samples.size());
    // Bytes are a stricter test than float equality, which takes 0.0f and -0.0f as the same. The
    // size assertion above keeps memcmp inside both buffers.
    EXPECT_EQ(std::memcmp(again.samples.data(), first.samples.data(), first.samples.size() * sizeof(float)), 0);
  }
}

TEST(ClipSynth, LoopsJoinWithoutAJump) {
  // Across the seam a looping clip moves no more than it does between neighbouring samples
  // inside it, so the repeat does not click.
  for (const auto& info : eng::synthClips()) {
    if (!info.loops) continue;
    SCOPED_TRACE(std::string(info.name));
    const eng::AudioPcm& pcm = renders().at(std::string(info.name));
    const auto ch = static_cast<std::size_t>(pcm.channels);
    const std::size_t n = pcm.frames();
    for (std::size_t c = 0; c < ch; ++c) {
      std::vector<float> steps;
      for (std::size_t i = 1; i < n; ++i) steps.push_back(std::fabs(pcm.samples[i * ch + c] - pcm.samples[(i - 1) * ch + c]));
      // The limit is the 99.9th percentile of the steps, not the largest, so a few sharp
      // transients inside the clip do not excuse a jump at the seam. A 2 s loop at 48000 Hz has
      // 95999 steps per channel; index 95903 is taken, with 95 places above it.
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
      const float typical = steps[steps.size() * 999 / 1000];
      EXPECT_LE(std::fabs(pcm.samples[c] - pcm.samples[(n - 1) * ch + c]), typical) << "channel " << c;
    }
  }
}

TEST(ClipSynth, LibraryGetsEveryClipWithItsLengthAndRendersOnlyOnFirstUse) {
  eng::World world;
  auto& audio = eng::AudioService::install(world);
  eng::addSynthClips(audio.clips());
  ASSERT_EQ(audio.clips().size(), eng::synthClips().size());
  for (const auto& info : eng::synthClips()) {
    const eng::AudioClip* clip = audio.clips().find(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length, info.length);
    ASSERT_TRUE(clip->samples);
    // This has to be looked at before the first get(), after which made() is true.
    EXPECT_FALSE(clip->samples->made());
  }
  // The null backend plays a synth clip for its length without rendering it.
  auto* source = world.createObject("Door")->addComponent<eng::AudioSource>();
  source->playOneShot(audio.clips().find("doorOpen"));
  // Eight frames of 0.1 s reach 0.8 s, just short of the clip's end; the ninth passes it at 0.9 s.
  world.runFrames(8, 0.1);
  EXPECT_TRUE(source->isPlaying());
  world.runFrames(1, 0.1);
  EXPECT_FALSE(source->isPlaying()) << "0.85 s";
  EXPECT_FALSE(audio.clips().find("doorOpen")->samples->made());

  const auto& samples = audio.clips().find("pickObj")->samples;
  auto pcm = samples->get();
  EXPECT_TRUE(samples->made());
  EXPECT_EQ(pcm, samples->get()) << "rendered once, then shared";
  EXPECT_EQ(pcm->samples, renders().at("pickObj").samples);
}

}  // namespace
