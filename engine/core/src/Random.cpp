/*
 * Generates pseudo-random 32-bit numbers with xoshiro128** and maps them to int and float ranges.
 * seed_() fills the four state words through splitmix64, next() advances them, and both range()
 * overloads take their bits from next(), so the same seed and the same calls give the same
 * results. Random::source() holds one shared instance.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void RandomSource::seed_(std::uint64_t seed) {
  std::uint64_t a = splitmix(seed), b = splitmix(seed);
  s_[0] = std::uint32_t(a);
  s_[1] = std::uint32_t(a >> 32);
  s_[2] = std::uint32_t(b);
  s_[3] = std::uint32_t(b >> 32);
  // From an all-zero state xoshiro would produce nothing but zeros, so one bit is set.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomSource::next() {
  std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int RandomSource::range(int lo, int hi) {
  // hi is exclusive; an empty or reversed range returns lo without advancing the state.
  if (hi <= lo) return lo;
  // Lemire's multiply-shift with rejection: unbiased.
  std::uint32_t span = std::uint32_t(std::int64_t(hi) - lo);
  std::uint64_t m = std::uint64_t(next()) * span;
  std::uint32_t low = std::uint32_t(m);
  if (low < span) {
    // For a span of 6 the threshold is 2^32 mod 6 = 4, so draws whose low half is 0 to 3 are
    // repeated.
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = std::uint64_t(next()) * span;
      low = std::uint32_t(m);
    }
  }
  return int(std::int64_t(lo) + std::int64_t(m >> 32));
}

float RandomSource::range(float lo, float hi) {
  // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
  float t = float(next() % ((1u << 24) + 1)) / float(1u << 24);
  return lo + (hi - lo) * t;
}

RandomSource& Random::source() {
  static RandomSource s;
  return s;
}

}  // namespace eng
