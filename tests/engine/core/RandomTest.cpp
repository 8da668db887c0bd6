/*
 * Draws from two equally seeded sources in step to check repeatable sequences and range limits.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

TEST(Random, SeedGivesTheSameSequenceAndRangesKeepTheirBounds) {
  eng::RandomSource a(42), b(42);
  std::set<int> seen;
  bool sawTop = false, sawBottom = false;
  for (int i = 0; i < 20000; ++i) {
    int x = a.range(0, 5);
    EXPECT_EQ(x, b.range(0, 5));
    seen.insert(x);
    float f = a.range(-1.0f, 1.0f);
    // The result is not needed, but b must draw as often as a or the next integers would no longer
    // match.
    b.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawTop |= f == 1.0f;
    sawBottom |= f == -1.0f;
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << "upper bound excluded";
  EXPECT_EQ(a.range(3, 3), 3) << "empty range gives its lower bound";
  EXPECT_EQ(a.range(3, 1), 3);
  (void)sawTop;
  (void)sawBottom;
}
