// Random: the seedable random source. Int ranges exclude their upper bound, float ranges
// include both ends. The generator (xoshiro128**) and the range mapping are our own, so a
// seed gives the same sequence on every platform and standard library.
#pragma once
#include <cstdint>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0x7137'7e00ull) { seed_(seed); }
  void reseed(std::uint64_t seed) { seed_(seed); }
  std::uint32_t next();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  void seed_(std::uint64_t seed);
  std::uint32_t s_[4]{};
};

// Process-wide source that gameplay uses; --seed sets it.
struct Random {
  static RandomSource& source();
  static void InitState(std::uint64_t seed) { source().reseed(seed); }
  static int Range(int minInclusive, int maxExclusive) { return source().range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return source().range(minInclusive, maxInclusive); }
  static float value() { return source().value(); }
};

}  // namespace eng
