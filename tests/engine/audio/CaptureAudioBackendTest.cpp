// The capture backend mixes by the clock it is given: the frames between two updates, whatever
// the frame sizes, with a voice started between them beginning exactly where it was started;
// and the loudness meter's RMS per second.
#include "engine/audio/CaptureAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A clip of `seconds` of a constant `level`, mono.
eng::AudioClip steady(const char* name, double seconds, float level) {
  eng::AudioPcm pcm;
  pcm.samples.assign(static_cast<std::size_t>(seconds * eng::kMixRate), level);
  return {name, static_cast<float>(seconds), {}, std::make_shared<const eng::AudioPcmSource>(std::move(pcm))};
}

TEST(CaptureAudioBackend, MixesTheFramesBetweenUpdatesAndStartsAVoiceWhereItWasStarted) {
  std::vector<float> out;
  std::vector<std::int64_t> starts;
  eng::CaptureAudioBackend capture([&](const float* s, int frames) { out.insert(out.end(), s, s + 2 * frames); });
  capture.setStartListener([&](const eng::AudioClip&, std::int64_t frame) { starts.push_back(frame); });
  ASSERT_TRUE(capture.open());
  capture.update(7.0);  // the clock's origin: nothing yet
  EXPECT_EQ(capture.framesMixed(), 0);
  capture.update(7.25);
  const eng::AudioClip clip = steady("hum", 0.1, 0.5f);
  const eng::VoiceId voice = capture.start(clip, {});
  ASSERT_NE(voice, eng::kNoVoice);
  EXPECT_EQ(capture.activeClips(), std::vector<std::string>{"hum"});
  for (double t = 7.25; t < 7.6; t += 0.0173) capture.update(t);  // uneven frames
  capture.update(7.6);
  ASSERT_EQ(capture.framesMixed(), static_cast<std::int64_t>(0.6 * eng::kMixRate));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(2 * capture.framesMixed()));
  ASSERT_EQ(starts, std::vector<std::int64_t>{12000}) << "0.25 s in";
  auto at = [&](double seconds) { return out[2 * static_cast<std::size_t>(seconds * eng::kMixRate)]; };
  EXPECT_EQ(at(0.24), 0.0f);
  EXPECT_NEAR(at(0.30), 0.5f, 1e-3f) << "the voice sounds for its 0.1 s";
  EXPECT_EQ(at(0.36), 0.0f) << "and then ends";
  EXPECT_FALSE(capture.isActive(voice));
  EXPECT_TRUE(capture.activeClips().empty());
  capture.close();
  EXPECT_EQ(capture.start(clip, {}), eng::kNoVoice) << "closed";
}

TEST(LoudnessMeter, GivesTheRmsOfEachWholeSecond) {
  eng::LoudnessMeter meter(1000, -120);
  std::vector<float> sine(2 * 1000), quiet(2 * 1000, 0.0f);
  for (int i = 0; i < 1000; ++i) sine[2 * i] = sine[2 * i + 1] = static_cast<float>(std::sin(i * 2 * M_PI * 50 / 1000));
  meter.add(sine.data(), 600);  // a second in two pieces
  meter.add(sine.data() + 1200, 400);
  meter.add(quiet.data(), 1000);
  meter.add(quiet.data(), 500);  // half a second: not counted yet
  ASSERT_EQ(meter.secondsDb().size(), 2u);
  EXPECT_NEAR(meter.secondsDb()[0], -3.01, 0.05) << "a full-scale sine";
  EXPECT_EQ(meter.secondsDb()[1], -120) << "silence reads the floor";
}

}  // namespace
