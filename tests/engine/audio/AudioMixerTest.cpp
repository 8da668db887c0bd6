/*
 * Drives eng::AudioMixer by hand and compares the samples, voice states and positions that result.
 * Calls such as start, setVolume and stop come from the main thread and reach the sound in a later
 * mix(), which plays the part of the audio thread; reap(), again on the main thread, lets go of
 * ended voices and hands on waiting commands. Output is interleaved stereo, so n frames fill 2n
 * floats. One test runs mix() on a real second thread, while the others call everything in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using eng::AudioMixer;
using eng::AudioPcm;

// With two channels the samples are interleaved, so {0.25, -0.25} is a single frame.
std::shared_ptr<const AudioPcm> pcmOf(std::vector<float> samples, int channels = 1, int rate = eng::kMixRate) {
  return std::make_shared<const AudioPcm>(AudioPcm{rate, channels, std::move(samples)});
}
std::shared_ptr<const AudioPcm> constant(float value, int frames) {
  return pcmOf(std::vector<float>(static_cast<std::size_t>(frames), value));
}
std::shared_ptr<const AudioPcm> ramp(int frames) {
  std::vector<float> s;
  // Sixteenths are exact in binary floating point, so a frame can be told by its value: frame 9
  // gives 0.5625.
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<float>(i) / 16.0f);
  return pcmOf(std::move(s));
}

// A mixer driven by hand, as the device's thread would drive it.
class AudioMixerTest : public ::testing::Test {
 protected:
  // Mixes `frames` frames and returns the left channel.
  std::vector<float> mixLeft(int frames) {
    // Starts at 99, which a sum clamped to 1 can't reach, so a sample the mixer leaves unwritten
    // stands out.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(out[2 * static_cast<std::size_t>(i)]);
    last = out;
    return left;
  }
  AudioMixer mixer;
  // Both channels of the latest mixLeft call: frame i has its left side at 2i and its right side
  // at 2i + 1.
  std::vector<float> last;
};

TEST_F(AudioMixerTest, VoiceFinishesWhenItsLastFrameIsMixed) {
  const eng::VoiceId v = mixer.start(constant(0.5f, 100), {});
  ASSERT_NE(v, eng::kNoVoice);
  EXPECT_TRUE(mixer.isActive(v));
  EXPECT_EQ(mixer.position(v), 0.0) << "not started by the audio thread yet";
  mixLeft(99);
  EXPECT_TRUE(mixer.isActive(v));
  EXPECT_DOUBLE_EQ(mixer.position(v), 99.0 / eng::kMixRate);
  // One of the 100 frames is left. The voice counts as ended straight after this mix, before
  // reap() runs.
  auto tail = mixLeft(3);
  EXPECT_FALSE(mixer.isActive(v));
  EXPECT_EQ(mixer.position(v), 0.0);
  EXPECT_EQ(tail, (std::vector<float>{0.5f, 0.0f, 0.0f})) << "the last frame sounds, then silence";
  mixer.reap();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(AudioMixerTest, VoicesSumScaledByVolumeAndTheSumClamps) {
  struct Case {
    float a, volA, b, volB, expected;
  };
  // Volumes apply before the sum and the clamp after it: 0.5 * 0.5 + 0.5 = 0.75, while 0.75 + 0.75
  // = 1.5 becomes 1 and -1.25 becomes -1.
  const Case cases[] = {
      {0.25f, 1, 0.5f, 1, 0.75f},
      {0.5f, 0.5f, 0.5f, 1, 0.75f},
      {0.75f, 1, 0.75f, 1, 1.0f},
      {-0.75f, 1, -0.5f, 1, -1.0f},
      {0.5f, 0, 0.25f, 1, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "*" << c.volA << " + " << c.b << "*" << c.volB);
    AudioMixer m;
    m.start(constant(c.a, 8), {c.volA, false});
    m.start(constant(c.b, 8), {c.volB, false});
    std::vector<float> out(8);
    m.mix(out.data(), 4);
    for (float x : out) EXPECT_FLOAT_EQ(x, c.expected);
  }
}

TEST_F(AudioMixerTest, MonoGoesToBothSidesAndStereoKeepsItsSides) {
  mixer.start(pcmOf({0.25f, -0.25f}, 2), {});
  mixer.start(constant(0.5f, 4), {});
  // The stereo frame adds 0.25 on the left and -0.25 on the right to the mono voice's 0.5 on both,
  // giving 0.75 and 0.25.
  mixLeft(1);
  EXPECT_FLOAT_EQ(last[0], 0.75f);
  EXPECT_FLOAT_EQ(last[1], 0.25f);
}

TEST_F(AudioMixerTest, LoopWrapsToTheStartAndTurningItOffLetsTheLoopEnd) {
  const eng::VoiceId v = mixer.start(ramp(10), {1, true});
  auto out = mixLeft(25);
  for (int i = 0; i < 25; ++i) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], static_cast<float>(i % 10) / 16.0f) << i;
  EXPECT_TRUE(mixer.isActive(v));
  EXPECT_DOUBLE_EQ(mixer.position(v), 5.0 / eng::kMixRate) << "position is within the current loop";
  mixer.setLoop(v, false);
  // The current loop has frames 5 to 9 left, so out[4] is its last frame and out[5] is already
  // silent.
  out = mixLeft(7);
  EXPECT_FALSE(mixer.isActive(v));
  EXPECT_FLOAT_EQ(out[4], 9.0f / 16.0f);
  EXPECT_EQ(out[5], 0.0f);
}

TEST_F(AudioMixerTest, PausedVoiceIsSilentAndResumesWhereItWas) {
  const eng::VoiceId v = mixer.start(ramp(10), {});
  mixLeft(3);
  mixer.setPaused(v, true);
  EXPECT_EQ(mixLeft(4), std::vector<float>(4, 0.0f));
  EXPECT_TRUE(mixer.isActive(v));
  EXPECT_DOUBLE_EQ(mixer.position(v), 3.0 / eng::kMixRate);
  mixer.setPaused(v, false);
  // Frames 0 to 2 were mixed before the pause, so frame 3 comes next; the four paused frames must
  // not have moved the voice.
  EXPECT_FLOAT_EQ(mixLeft(1)[0], 3.0f / 16.0f);
}

TEST_F(AudioMixerTest, VolumeChangesRampOverOneBuffer) {
  const eng::VoiceId v = mixer.start(constant(1.0f, 100), {});
  mixer.setVolume(v, 0.0f);
  // The ramp spreads over as many frames as the mix asks for: from 1 to 0 in 4 frames is 0.25 a
  // step, with the target reached on the last. The next mix starts at the target.
  EXPECT_EQ(mixLeft(4), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(mixLeft(2), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(AudioMixerTest, StoppedVoiceKeepsItsSamplesUntilTheAudioThreadLetsGo) {
  // Shows whether the samples still exist without keeping them alive. The inner block drops the
  // test's own pointer, which leaves the mixer as their owner.
  std::weak_ptr<const AudioPcm> watch;
  eng::VoiceId v;
  {
    auto pcm = constant(0.5f, 100);
    watch = pcm;
    v = mixer.start(pcm, {});
  }
  mixLeft(1);
  mixer.stop(v);
  EXPECT_FALSE(mixer.isActive(v));
  // A stopped voice already reads as inactive, but until a mix has seen the stop the audio thread
  // could still be reading its samples, so this reap() may not free them.
  mixer.reap();
  EXPECT_FALSE(watch.expired()) << "the audio thread has not applied the stop yet";
  EXPECT_EQ(mixLeft(2), (std::vector<float>{0.0f, 0.0f}));
  mixer.reap();
  EXPECT_TRUE(watch.expired());
}

TEST_F(AudioMixerTest, SlotsRunOutAndFreeAgainWhenVoicesFinish) {
  // Rate, voice slots and command ring size, in that order. With two slots the third start is
  // refused.
  AudioMixer m({eng::kMixRate, 2, 16});
  const eng::VoiceId a = m.start(constant(0.1f, 2), {});
  const eng::VoiceId b = m.start(constant(0.1f, 50), {});
  EXPECT_EQ(m.start(constant(0.1f, 2), {}), eng::kNoVoice);
  std::vector<float> out(8);
  m.mix(out.data(), 4);
  // The 4-frame mix ended the 2-frame voice, and this start gets its slot without a reap() call
  // from the test.
  const eng::VoiceId c = m.start(constant(0.1f, 2), {});
  EXPECT_NE(c, eng::kNoVoice);
  EXPECT_NE(c, a) << "ids are not reused";
  EXPECT_TRUE(m.isActive(b));
  EXPECT_FALSE(m.isActive(a));
}

TEST_F(AudioMixerTest, CommandsBeyondTheRingWaitAndArriveInOrder) {
  AudioMixer m({eng::kMixRate, 4, 2});
  const eng::VoiceId v = m.start(constant(1.0f, 100), {});
  // Four changes are more than a ring of 2 holds, so some wait on the main thread. Each round of
  // mix() and reap() makes room and passes on more; out of order, 0.5 would not come last.
  for (float vol : {0.125f, 0.25f, 0.375f, 0.5f}) m.setVolume(v, vol);
  std::vector<float> out(2);
  for (int i = 0; i < 3; ++i) {
    m.mix(out.data(), 1);
    m.reap();
  }
  m.mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "the last volume sent wins";
}

TEST_F(AudioMixerTest, OtherRatesAreResampledAndKeepTheirDuration) {
  const eng::VoiceId v = mixer.start(pcmOf({0.0f, 0.5f, 1.0f, 0.5f}, 1, eng::kMixRate / 2), {});
  auto out = mixLeft(7);
  // At half the mix rate a source frame spans two output frames, and the odd ones lie halfway
  // between neighbours: 0.25 between 0 and 0.5.
  EXPECT_EQ(out, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f}));
  EXPECT_TRUE(mixer.isActive(v));
  mixLeft(1);
  EXPECT_FALSE(mixer.isActive(v)) << "4 frames at half rate last 8 output frames";
}

TEST_F(AudioMixerTest, SilentVoiceLastsItsLengthAndSoundsNothing) {
  const eng::VoiceId v = mixer.startSilent(0.001, {});  // 48 frames
  EXPECT_EQ(mixLeft(47), std::vector<float>(47, 0.0f));
  EXPECT_TRUE(mixer.isActive(v));
  mixLeft(1);
  EXPECT_FALSE(mixer.isActive(v));
  EXPECT_EQ(mixer.start(nullptr, {}), eng::kNoVoice);
}

TEST_F(AudioMixerTest, MainThreadAndAudioThreadRunTogether) {
  // The audio thread mixes while the main thread starts, steers and stops voices on samples
  // that only the mixer keeps alive; under the sanitizers this catches samples freed early.
  constexpr int kRounds = 3000;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> out(64 * 2);
    while (!done.load()) mixer.mix(out.data(), 64);
  });
  std::vector<eng::VoiceId> live;
  for (int i = 0; i < kRounds; ++i) {
    // Lengths run from 50 to 249 frames and every third voice loops, so some voices end by
    // themselves and others last until they are stopped.
    const eng::VoiceId v = mixer.start(constant(0.01f, 50 + i % 200), {0.5f, i % 3 == 0});
    if (v != eng::kNoVoice) live.push_back(v);
    // The chosen voice may have finished already, so commands for ended ids are part of the test.
    if (!live.empty()) mixer.setVolume(live[static_cast<std::size_t>(i) % live.size()], 0.25f);
    if (live.size() > 20) {
      mixer.stop(live.front());
      live.erase(live.begin());
    }
    mixer.reap();
  }
  for (auto v : live) mixer.stop(v);
  done = true;
  // After the join this thread alone calls mix(), as the rounds below need.
  audio.join();
  // Commands that found the ring full wait on the main thread until reap() hands them on, so
  // a slow audio thread (a loaded machine, the sanitizers) may leave the last stops queued:
  // each reap-and-mix round moves at most a ringful. Every voice must fall silent.
  std::vector<float> out(2, 1.0f);
  // `out` starts at 1 so that at least one round runs; the limit keeps a voice that never stops
  // from hanging the test.
  for (int round = 0; round < 1000 && (out[0] != 0.0f || out[1] != 0.0f); ++round) {
    mixer.reap();
    mixer.mix(out.data(), 1);
  }
  mixer.reap();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
}

}  // namespace

namespace {

TEST_F(AudioMixerTest, APanKeepsTheNearChannelAndLowersTheFarOne) {
  struct Case {
    float pan, left, right;
  };
  // The angle is 1.5 * pi/4, or 67.5 degrees: 0.5 * 1.4142 * 0.3827 gives about 0.271. The factor
  // sqrt(2) makes a centred pan come out at full level, as cos 45 degrees times it is 1.
  const float half = 0.5f * std::sqrt(2.0f) * std::cos(1.5f * 0.78539816f);  // a half pan's far side
  const Case cases[] = {{0, 0.5f, 0.5f}, {-1, 0.5f, 0}, {1, 0, 0.5f}, {-0.5f, 0.5f, half}, {0.5f, half, 0.5f}};
  for (const auto& c : cases) {
    const eng::VoiceId v = mixer.start(constant(0.5f, 64), {.volume = 1, .loop = true, .pan = c.pan});
    mixLeft(4);
    EXPECT_NEAR(last[6], c.left, 1e-6f) << "pan " << c.pan;
    EXPECT_NEAR(last[7], c.right, 1e-6f) << "pan " << c.pan;
    mixer.stop(v);
    mixer.reap();
  }
}

TEST_F(AudioMixerTest, APanChangeGlidesOverOneMix) {
  const eng::VoiceId v = mixer.start(constant(0.5f, 64), {.volume = 1, .loop = true});
  mixLeft(4);
  // Panning left fades only the right side, which is last[1] in the first frame of the mix and
  // last[7] in the fourth.
  mixer.setPan(v, -1);
  mixLeft(4);
  EXPECT_GT(last[1], 0.0f) << "partway at the first frame";
  EXPECT_LT(last[1], 0.5f);
  EXPECT_NEAR(last[7], 0.0f, 1e-6f) << "all the way at the last";
  EXPECT_FLOAT_EQ(last[6], 0.5f);
}

}  // namespace
