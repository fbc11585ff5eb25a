/*
 * Checks the two conversions from long double to std::int64_t: Trunc drops the fraction towards
 * zero on both sides of zero, while Round goes to the nearest integer and sends only exact halves
 * to the even neighbour, so 2.5 gives 2 but 2.5001 gives 3.
 */
#include "core/Numeric.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

TEST(NumericTest, TruncCutsTowardsZero) {
  EXPECT_EQ(Trunc(2.9L), 2);
  EXPECT_EQ(Trunc(-2.9L), -2);
  EXPECT_EQ(Trunc(3999.64L), 3999);
  EXPECT_EQ(Trunc(0.0L), 0);
}

TEST(NumericTest, RoundTakesHalvesToTheEvenNeighbour) {
  struct Case {
    long double in;
    std::int64_t out;
  };
  const Case cases[] = {
      {0.5L, 0},    {1.5L, 2},    {2.5L, 2},    {3.5L, 4},   {-0.5L, 0},    {-1.5L, -2}, {-2.5L, -2},
      {2.4999L, 2}, {2.5001L, 3}, {11.61L, 12}, {-2.6L, -3}, {510.0L, 510}, {64.0L, 64},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.in), c.out) << static_cast<double>(c.in);
}

}  // namespace
}  // namespace tavri
