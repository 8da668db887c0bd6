/*
 * Turns float samples into 16-bit PCM WAV data, either whole in memory or block by block into a
 * file. The file writer borrows the in-memory encoder for its header by encoding a clip with no
 * samples, then appends stereo frames. Two sizes in that header are unknown until the end, so
 * closing seeks back to fill them in. A failure along the way sticks in failed_, stops further
 * writes and comes out as the result of close().
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Little-endian writes into a buffer sized up front.
class ByteWriter {
 public:
  // Keeps a reference and never grows the vector, so it must outlive the writer and already have
  // room.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void u16(std::uint32_t v) {
    out_[at_++] = static_cast<std::uint8_t>(v & 0xff);
    out_[at_++] = static_cast<std::uint8_t>((v >> 8) & 0xff);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  }
  void tag(const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(t[i]);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeWav(const AudioPcm& pcm) {
  const auto channels = static_cast<std::uint32_t>(pcm.channels);
  const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
  const std::size_t n = pcm.frames() * channels;
  const auto dataBytes = static_cast<std::uint32_t>(n * 2);
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  ByteWriter w(out);
  w.tag("RIFF");
  // Counts what follows this field: the 44 header bytes less the 8 of the tag and size.
  w.u32(36 + dataBytes);
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(16);
  w.u16(1);  // integer PCM
  w.u16(channels);
  w.u32(rate);
  w.u32(rate * channels * 2);  // bytes per second
  w.u16(channels * 2);         // bytes per frame
  w.u16(16);                   // bits per sample
  w.tag("data");
  w.u32(dataBytes);
  for (std::size_t i = 0; i < n; ++i) {
    const float s = std::clamp(pcm.samples[i], -1.0f, 1.0f);
    // Going through int16 keeps the sign bits: -1.0 becomes -32767, or 0x8001, stored as 01 80.
    w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
  }
  return out;
}

}  // namespace eng

namespace eng {

namespace {
constexpr int kStereo = 2;
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 36;  // what a RIFF size field can say
}  // namespace

bool WavFileWriter::open(const std::string& path, int sampleRate) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  failed_ = false;
  dataBytes_ = 0;
  AudioPcm empty;
  empty.sampleRate = sampleRate;
  empty.channels = kStereo;
  const std::vector<std::uint8_t> header = encodeWav(empty);  // sizes of 0, patched by close()
  // After a short write the file stays open until close(), but write() ignores further blocks.
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return !failed_;
}

void WavFileWriter::write(const float* samples, int frames) {
  if (!file_ || failed_ || frames <= 0) return;
  const auto n = static_cast<std::size_t>(frames) * kStereo;
  // A block that would pass the limit is dropped whole.
  if (dataBytes_ + n * 2 > kMaxDataBytes) {
    failed_ = true;
    return;
  }
  std::vector<std::uint8_t> bytes(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f)));
    bytes[2 * i] = static_cast<std::uint8_t>(v & 0xff);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
}

bool WavFileWriter::close() {
  if (!file_) return false;
  auto patch = [this](long at, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    if (std::fseek(file_, at, SEEK_SET) != 0 || std::fwrite(b, 1, 4, file_) != 4) failed_ = true;
  };
  // Offsets follow encodeWav's layout: 100 stereo frames put 436 at 4 and 400 at 40.
  patch(4, 36 + dataBytes_);
  patch(40, dataBytes_);
  // Closing flushes buffered bytes, so a full disk may only show here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace eng
