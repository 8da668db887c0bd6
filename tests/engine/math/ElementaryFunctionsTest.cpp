// The elementary functions every program calls are the same code on every machine (musl's,
// linked ahead of the C library's): each argument below is one where glibc's x86-64 and ARM64
// builds give answers one bit apart, so a program that fell back to the C library's functions
// fails here on one of the two. The cos argument is one where glibc's cos (the same on both)
// and musl's, which the WebAssembly build's C library is too, are a bit apart: a native program
// on glibc's would part from the page there.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

struct Case {
  const char* name;
  std::function<float(float, float)> f;
  std::uint32_t x, y;  // argument bits
  std::uint32_t want;  // result bits
};

TEST(ElementaryFunctions, GiveTheSameBitsOnEveryMachine) {
  const Case cases[] = {
      {"tan", [](float x, float) { return std::tan(x); }, 0xc11dddf5, 0, 0xbef23c60},
      {"atan2", [](float y, float x) { return std::atan2(y, x); }, 0xbdff96f0, 0x3ee85ba3, 0xbe8966c1},
      {"asin", [](float x, float) { return std::asin(x); }, 0xbf12fdf1, 0, 0xbf1c928d},
      {"acos", [](float x, float) { return std::acos(x); }, 0x3f433522, 0, 0x3f341df9},
      {"atan", [](float x, float) { return std::atan(x); }, 0x404a69cb, 0, 0x3fa1dd09},
      {"cos", [](float x, float) { return std::cos(x); }, 0x3fd7a0f0, 0, 0xbde890a1},
  };
  for (const Case& c : cases) {
    // Through volatile, so that the compiler cannot work the answer out itself.
    volatile float x = std::bit_cast<float>(c.x), y = std::bit_cast<float>(c.y);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.f(x, y)), c.want) << c.name;
  }
}

}  // namespace
