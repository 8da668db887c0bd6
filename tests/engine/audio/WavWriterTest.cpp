/*
 * Encodes samples to a WAV image in memory and decodes them again through SDL, so writer and
 * reader check each other. Rejected input is tested on the reader alone, once with bytes and once
 * with a path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/SdlWavReader.h"
#include "engine/audio/WavWriter.h"

namespace {

TEST(WavWriter, WritesSixteenBitPcmThatReadsBackAsTheSamples) {
  struct Case {
    int rate, channels;
    std::vector<float> samples;
    std::vector<float> expected;  // clamped
  };
  const Case cases[] = {
      {48000, 1, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f}, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f}},
      {22050, 2, {0.25f, -0.25f, 0.75f, -3.0f}, {0.25f, -0.25f, 0.75f, -1.0f}},
  };
  for (const auto& c : cases) {
    // One case is mono and the other stereo, so the channel count is enough to tell which one
    // failed.
    SCOPED_TRACE(c.channels);
    const auto bytes = eng::encodeWav({c.rate, c.channels, c.samples});
    // The header takes 44 bytes and each sample two, so the six mono samples make 56 bytes and the
    // four stereo ones 52.
    ASSERT_EQ(bytes.size(), 44 + c.samples.size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // Bytes 4 to 7 hold the RIFF size field, so the form type and the first chunk name start at
    // offset 8.
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    auto back = eng::decodeWav(bytes, "clip.wav");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->sampleRate, c.rate);
    EXPECT_EQ(back->channels, c.channels);
    ASSERT_EQ(back->samples.size(), c.expected.size());
    // Rounding to 16 bits may move a sample by up to about one step, so that is the tolerance.
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(back->samples[i], c.expected[i], 1.0f / 32767) << i;
  }
}

TEST(SdlWavReader, RejectsWhatIsNotAWavFile) {
  // The RIFF tag is right but the form type is not WAVE, so the first four bytes must not be
  // enough to accept a file.
  const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'j', 'u', 'n', 'k'};
  auto bad = eng::decodeWav(junk, "junk.wav");
  ASSERT_FALSE(bad);
  // rfind with position 0 matches only at the start, which leaves room for a further reason after
  // the fixed text.
  EXPECT_EQ(bad.error().rfind("junk.wav: not a WAV file SDL can read", 0), 0u) << bad.error();
  auto missing = eng::loadWavFile("/nonexistent/x.wav");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "/nonexistent/x.wav: cannot open");
}

}  // namespace
