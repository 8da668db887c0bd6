/*
 * Writes samples as 16-bit WAV, both in memory and straight to a file, then reads them back
 * through the SDL-based decoder, so that writer and reader check each other. Values must return to
 * within one 16-bit step, and input beyond -1 to 1 must return clamped. The last test hands the
 * reader bytes and a path it has to turn down, with an error that starts with the name it was
 * given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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
    SCOPED_TRACE(c.channels);
    const auto bytes = eng::encodeWav({c.rate, c.channels, c.samples});
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 to open the
    // data chunk. Six mono samples at two bytes each bring the first case to 56.
    ASSERT_EQ(bytes.size(), 44 + c.samples.size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    auto back = eng::decodeWav(bytes, "clip.wav");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->sampleRate, c.rate);
    EXPECT_EQ(back->channels, c.channels);
    ASSERT_EQ(back->samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(back->samples[i], c.expected[i], 1.0f / 32767) << i;
  }
}

TEST(WavWriter, AFileWrittenAsItComesReadsBackWhole) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tiptoe_wav_" + std::to_string(::getpid()) + ".wav")).string();
  eng::WavFileWriter wav;
  ASSERT_TRUE(wav.open(path));
  const float first[] = {0.5f, -0.5f, 0.25f, 2.0f};  // two stereo frames, the last clamped
  const float second[] = {-1.0f, 0.0f};
  wav.write(first, 2);
  wav.write(second, 1);
  ASSERT_TRUE(wav.close());
  auto back = eng::loadWavFile(path);
  // Removed before the assertion, so that a failed read does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sampleRate, eng::kMixRate);
  const std::vector<float> expected = {0.5f, -0.5f, 0.25f, 1.0f, -1.0f, 0.0f};
  ASSERT_EQ(back->samples.size(), expected.size()) << "the header counts every frame written";
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(back->samples[i], expected[i], 1.0f / 32767) << i;

  EXPECT_FALSE(wav.open("/nonexistent/dir/x.wav"));
  EXPECT_FALSE(wav.close()) << "nothing open";
}

TEST(SdlWavReader, RejectsWhatIsNotAWavFile) {
  // The first four bytes are a true RIFF mark, so a check of that mark alone would let this
  // through; the form type after the size is not WAVE.
  const std::uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'j', 'u', 'n', 'k'};
  auto bad = eng::decodeWav(junk, "junk.wav");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().rfind("junk.wav: not a WAV file SDL can read", 0), 0u) << bad.error();
  auto missing = eng::loadWavFile("/nonexistent/x.wav");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "/nonexistent/x.wav: cannot open");
}

}  // namespace
