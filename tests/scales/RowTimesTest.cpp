/*
 * Checks a column of per-row times: Clear starts every row unknown (NaN), Flowed pushes the rows
 * down two and stamps the top two, Swept stamps one row, and Resize keeps the rows that still fit.
 */
#include "scales/RowTimes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavri {
namespace {

TEST(RowTimes, FlowMovesTwoRowsASweepWritesOne) {
  RowTimes rows;
  rows.Clear(5);
  EXPECT_TRUE(std::isnan(rows.At(0)));
  rows.Flowed(1);
  rows.Flowed(2);
  EXPECT_EQ(rows.At(0), 2);
  EXPECT_EQ(rows.At(1), 2);
  EXPECT_EQ(rows.At(2), 1);
  EXPECT_EQ(rows.At(3), 1);
  EXPECT_TRUE(std::isnan(rows.At(4)));
  rows.Flowed(3);  // row 4 takes what row 2 held; the oldest fall off
  EXPECT_EQ(rows.At(4), 1);
  EXPECT_TRUE(std::isnan(rows.At(5)));
  // Reads past either end give NaN rather than failing.
  EXPECT_TRUE(std::isnan(rows.At(-1)));

  rows.Clear(3);
  rows.Swept(2, 7);
  rows.Swept(3, 8);  // outside: nothing
  EXPECT_TRUE(std::isnan(rows.At(0)));
  EXPECT_EQ(rows.At(2), 7);
  rows.Resize(4);
  EXPECT_EQ(rows.At(2), 7);
  EXPECT_TRUE(std::isnan(rows.At(3)));
  rows.Resize(2);
  EXPECT_EQ(rows.Height(), 2);

  // With a single row, the second of the two stamped rows falls off at once.
  RowTimes one;
  one.Clear(1);
  one.Flowed(4);
  EXPECT_EQ(one.At(0), 4);
}

}  // namespace
}  // namespace tavri
