// The sonagraph's rows at a chosen rate: how many buffers each row covers,
// and its columns the maximum or average of them.
#include "resolution/RowPacer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace tavri {
namespace {

using Row = std::vector<std::int32_t>;

// Buffers whose one column counts them: 1, 2, 3, ...; the sizes of the rows
// made from `count` of them, and their columns.
struct Made {
  std::vector<int> sizes;
  std::vector<std::int32_t> firstColumns;
};

Made Feed(RowPacer& pacer, int count) {
  Made made;
  int taken = 0;
  for (int n = 1; n <= count; ++n) {
    pacer.Add(Row{n});
    for (const Row& row : pacer.Take()) {
      made.sizes.push_back(n - taken);
      made.firstColumns.push_back(row.at(0));
      taken = n;
    }
  }
  return made;
}

TEST(RowPacerTest, RowsCoverTheBuffersOfTheirTimeAndLoseNone) {
  const struct {
    double rowsPerSecond;
    double buffersPerSecond;
    int buffers;
    std::vector<int> sizes;
  } cases[] = {
      {15.625, 15.625, 4, {1, 1, 1, 1}},           // at the buffer rate: a row a buffer (8000 Hz)
      {50, 15.625, 3, {1, 1, 1}},                  // faster than the buffers: still one a buffer
      {1, 15.625, 63, {16, 15, 16, 16}},           // a row a second at 8000 Hz: 15.625 buffers a row
      {10, 93.75, 38, {9, 10, 9, 10}},             // 9.375 at 48000 Hz
      {0.2, 15.625, 157, {78, 78}},                // one row every 5 s, 78.125 buffers
      {MinRowsPerSecond, 86.1328125, 862, {861}},  // the slowest at 44100 Hz
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowsPerSecond << " rows of " << c.buffersPerSecond << " buffers a second");
    RowPacer pacer;
    pacer.Configure(c.rowsPerSecond, c.buffersPerSecond, RowCombine::Maximum);
    const Made made = Feed(pacer, c.buffers);
    EXPECT_EQ(made.sizes, c.sizes);
    // Over many rows the rate is the one chosen.
    RowPacer longRun;
    longRun.Configure(c.rowsPerSecond, c.buffersPerSecond, RowCombine::Maximum);
    const int buffers = static_cast<int>(c.buffersPerSecond * 200);
    const Made many = Feed(longRun, buffers);
    const int rows = static_cast<int>(many.sizes.size());
    EXPECT_NEAR(rows, std::min(c.rowsPerSecond, c.buffersPerSecond) * 200, 1);
    const int covered = std::accumulate(many.sizes.begin(), many.sizes.end(), 0);
    EXPECT_GT(covered, buffers - static_cast<int>(longRun.BuffersPerRow()) - 1) << "only the last row under way";
  }
}

TEST(RowPacerTest, RowsHoldTheMaximumOrTheAverageOfTheirBuffers) {
  // Two rows of two buffers each: {5, 1, 7} {3, 9, 7} then {0, 2, 2} {1, 1, 3}.
  const std::vector<Row> buffers = {{5, 1, 7}, {3, 9, 7}, {0, 2, 2}, {1, 1, 3}};
  const struct {
    RowCombine combine;
    std::vector<Row> rows;
  } cases[] = {
      {RowCombine::Maximum, {{5, 9, 7}, {1, 2, 3}}},
      {RowCombine::Average, {{4, 5, 7}, {0, 2, 2}}},  // 0.5 and 2.5 round to the even neighbour
  };
  for (const auto& c : cases) {
    RowPacer pacer;
    pacer.Configure(2, 4, c.combine);
    std::vector<Row> rows;
    for (const Row& buffer : buffers) {
      pacer.Add(buffer);
      for (Row& row : pacer.Take()) rows.push_back(std::move(row));
    }
    EXPECT_EQ(rows, c.rows) << RowCombineName(c.combine);
  }
  // Averages of large magnitudes do not overflow.
  RowPacer pacer;
  pacer.Configure(1, 3, RowCombine::Average);
  for (int n = 0; n < 3; ++n) pacer.Add(Row{2000000000});
  EXPECT_EQ(pacer.Take(), std::vector<Row>{Row{2000000000}});
}

TEST(RowPacerTest, AnotherWidthStartsTheRowAgainAndClearForgetsEverything) {
  RowPacer pacer;
  pacer.Configure(1, 3, RowCombine::Maximum);
  pacer.Add(Row{9, 9});
  pacer.Add(Row{1, 1, 1});  // the span changed: the two-column buffer is dropped
  pacer.Add(Row{2, 2, 2});
  pacer.Add(Row{3, 1, 2});
  EXPECT_EQ(pacer.Take(), std::vector<Row>{Row({3, 2, 2})});
  pacer.Add(Row{4});
  pacer.Add(Row{4});
  pacer.Clear();
  pacer.Add(Row{1});
  pacer.Add(Row{1});
  EXPECT_TRUE(pacer.Take().empty()) << "a new row of three buffers under way";
  pacer.Add(Row{1});
  EXPECT_EQ(pacer.Take().size(), 1U);
}

TEST(RowPacerTest, CombineNamesReadBackAndUnknownTextsAreRefused) {
  for (const RowCombine combine : {RowCombine::Maximum, RowCombine::Average}) {
    RowCombine read = combine == RowCombine::Maximum ? RowCombine::Average : RowCombine::Maximum;
    EXPECT_TRUE(ParseRowCombine(RowCombineName(combine), read));
    EXPECT_EQ(read, combine);
  }
  RowCombine kept = RowCombine::Average;
  for (const char* text : {"", "Max", "mean", "maximum "}) EXPECT_FALSE(ParseRowCombine(text, kept)) << text;
  EXPECT_EQ(kept, RowCombine::Average);
}

}  // namespace
}  // namespace tavri
