// The elementary functions every program calls are the same code on every machine (musl's,
// linked ahead of the C library's): each argument below is one where glibc's x86-64 and ARM64
// builds give answers one bit apart, so a program that fell back to the C library's functions
// fails here on one of the two. The sin and cos arguments are ones where glibc's answer (the
// same on both) is a bit from musl's, which the WebAssembly build's C library is too: the sin is
// half the child's turn at the autoplay's first look, where a native build on glibc's functions
// parted from the page.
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
      {"sin", [](float x, float) { return std::sin(x); }, 0xbe19a3c3, 0, 0xbe19105b},
      {"cos", [](float x, float) { return std::cos(x); }, 0x3fd7a0f0, 0, 0xbde890a1},
  };
  for (const Case& c : cases) {
    // Through volatile, so that the compiler cannot work the answer out itself.
    volatile float x = std::bit_cast<float>(c.x), y = std::bit_cast<float>(c.y);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.f(x, y)), c.want) << c.name;
  }
}

}  // namespace
