#include "display/Sonagraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavri {
namespace {

// Never a grey pixel: its four bytes differ.
constexpr std::uint32_t kUntouched = 0x12345678u;
constexpr std::uint32_t kGuard = 0x9ABCDEF0u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::uint32_t Grey(std::uint32_t g) {
  return g * 0x01010101u;
}

// An image with a guard row above and below and guard pixels right of each
// row (stride > width), so that a write outside the picture shows up.
class TestImage {
 public:
  TestImage(int width, int height, std::uint32_t fill)
      : width_(width),
        height_(height),
        stride_(width + 3),
        memory_(static_cast<std::size_t>((height + 2) * stride_), kGuard) {
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) Set(r, c, fill);
  }

  PixelBuffer Buffer() { return {memory_.data() + stride_, width_, height_, stride_}; }
  std::uint32_t At(int row, int col) const { return memory_[Index(row, col)]; }
  void Set(int row, int col, std::uint32_t value) { memory_[Index(row, col)] = value; }

  // Every pixel outside the picture still holds the guard value.
  bool GuardsIntact() const {
    for (int r = -1; r <= height_; ++r)
      for (int c = 0; c < stride_; ++c)
        if ((r < 0 || r >= height_ || c >= width_) && At(r, c) != kGuard) return false;
    return true;
  }

  // A picture whose every pixel differs from every other and from any grey.
  void FillDistinct() {
    for (int r = 0; r < height_; ++r)
      for (int c = 0; c < width_; ++c) Set(r, c, 0x01000000u + static_cast<std::uint32_t>(r * 4096 + c));
  }

  std::vector<std::uint32_t> Row(int row) const {
    return {memory_.begin() + static_cast<std::ptrdiff_t>(Index(row, 0)),
            memory_.begin() + static_cast<std::ptrdiff_t>(Index(row, width_))};
  }

 private:
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>((row + 1) * stride_ + col); }
  int width_, height_, stride_;
  std::vector<std::uint32_t> memory_;
};

// The trace of a flat spectrum at `binStep` pixels per bin: point i at
// x = binStep * i while that is at most 511, the rest at the first x beyond.
Polyline FlatTrace(int binStep, int y) {
  Polyline points{};
  int i = 1;
  for (; i <= 510 && binStep * i <= 511; ++i) points[i] = {binStep * i, y};
  for (int j = i; j <= PointCount; ++j) points[j] = {binStep * i, y};
  return points;
}

// Explicit leading points, the rest at `tailX`.
Polyline Trace(std::initializer_list<Point> lead, std::int32_t tailX) {
  Polyline points{};
  int i = 1;
  for (const Point& p : lead) points[i++] = p;
  for (; i <= PointCount; ++i) points[i] = {tailX, 0};
  return points;
}

TEST(SonagraphTest, GreyIsTheLowByteOfTheTraceHeightCountedDownFrom65535) {
  // Point 1's grey lands in column 0; its successor at x 3 keeps the walk
  // going for exactly that one point.
  constexpr int kHeight = 100;
  struct Case {
    int aboveBottom;
    std::uint32_t grey;
  };
  const Case cases[] = {
      {0, 255},     // on the bottom edge: white
      {2, 253},     // a silent bin
      {255, 0},     // black
      {256, 255},   // white again: the scale repeats
      {-1, 0},      // below the bottom: 65536, no clamping
      {65545, 10},  // beyond 65535 the absolute value mirrors
  };
  for (const Case& c : cases) {
    TestImage image(8, kHeight, kUntouched);
    WriteSonagraphRow(image.Buffer(), 5, Trace({{2, kHeight - c.aboveBottom}, {3, 0}}, 600), 7);
    EXPECT_EQ(image.At(5, 0), Grey(c.grey)) << c.aboveBottom;
    EXPECT_EQ(image.At(5, 1), kUntouched) << c.aboveBottom;
  }
}

TEST(SonagraphTest, RowWalkInterpolatesBetweenPointsAndLeavesTheRest) {
  constexpr int kHeight = 300;
  TestImage image(16, kHeight, kUntouched);
  const Polyline points = Trace(
      {
          {3, kHeight - 2},     // 253, in column 0; columns 1..3 left alone
          {7, kHeight + 5},     // n 3, dy 7, step 2: 255, 1, 3 (wrapping); own grey 4
          {8, kHeight - 248},   // n 0: nothing between; own grey 7
          {12, kHeight - 255},  // n 3, dy -7, step Trunc(-7/3) = -2: 5, 3, 1
          {15, 0},              // reaches the limit: column 12 onwards untouched
      },
      15);
  WriteSonagraphRow(image.Buffer(), 1, points, 15);

  const std::uint32_t u = kUntouched;
  const std::vector<std::uint32_t> expected = {
      Grey(253), u, u, u, Grey(255), Grey(1), Grey(3), Grey(4), Grey(7), Grey(5), Grey(3), Grey(1), u, u, u, u};
  EXPECT_EQ(image.Row(1), expected);
  EXPECT_EQ(image.Row(0), std::vector<std::uint32_t>(16, kUntouched));
  EXPECT_EQ(image.Row(2), std::vector<std::uint32_t>(16, kUntouched));
  EXPECT_TRUE(image.GuardsIntact());
}

TEST(SonagraphTest, RowWalkWritesOnlyColumnsLeftOfTheLastPointBeforeTheLimit) {
  struct Case {
    const char* name;
    int width;
    Polyline points;
    std::int32_t limit;
    int firstRun, lastRun;  // besides column 0; firstRun > lastRun: none
    bool column0;
  };
  Polyline identity{};  // x = i: no point ever reaches a limit of 1023
  for (int i = 1; i <= PointCount; ++i) identity[i] = {i, 50};
  const Case cases[] = {
      // Bins 1..255 at x 2..510, the rest at 512: columns 0 and 3..509.
      {"bin step 2 at width 512", 512, FlatTrace(2, 50), 511, 3, 509, true},
      {"second point at the limit", 512, Trace({{3, 50}, {511, 50}}, 511), 511, 1, 0, false},
      {"no point reaches the limit", 1024, identity, 1023, 2, 510, true},
      {"limit beyond the width", 100, FlatTrace(2, 50), 150, 3, 99, true},
  };
  for (const Case& c : cases) {
    TestImage image(c.width, 4, kUntouched);
    // On the heap, so that a sanitizer catches a read past point 511.
    const auto points = std::make_unique<Polyline>(c.points);
    WriteSonagraphRow(image.Buffer(), 2, *points, c.limit);
    for (int col = 0; col < c.width; ++col) {
      const bool written = col == 0 ? c.column0 : (col >= c.firstRun && col <= c.lastRun);
      EXPECT_EQ(image.At(2, col) != kUntouched, written) << c.name << ", column " << col;
    }
    EXPECT_TRUE(image.GuardsIntact()) << c.name;
  }
}

TEST(SonagraphTest, FlowShowsTheNewestRowTwiceAtTheTopAndKeepsTheLastColumn) {
  // Width 512 (limit 511); column 511 carries its own marks, which must
  // neither be overwritten nor scrolled.
  constexpr int kWidth = 512;
  constexpr int kHeight = 7;
  TestImage image(kWidth, kHeight, kWhite);
  for (int r = 0; r < kHeight; ++r) image.Set(r, 511, 0x0A000000u + static_cast<std::uint32_t>(r));
  const Polyline first = FlatTrace(2, kHeight - 2);     // grey 253
  const Polyline second = FlatTrace(2, kHeight - 100);  // grey 155
  std::uint16_t sonaRow = 3;

  DrawSonagraph(image.Buffer(), first, 511, SonaLayout::Flow, sonaRow);
  for (int r = 0; r < kHeight; ++r) {
    EXPECT_EQ(image.At(r, 100), r < 2 ? Grey(253) : kWhite) << "one refresh, row " << r;
  }
  DrawSonagraph(image.Buffer(), second, 511, SonaLayout::Flow, sonaRow);
  const std::uint32_t expected[kHeight] = {Grey(155), Grey(155), Grey(253), Grey(253), kWhite, kWhite, kWhite};
  for (int r = 0; r < kHeight; ++r) {
    EXPECT_EQ(image.At(r, 100), expected[r]) << "two refreshes, row " << r;
    EXPECT_EQ(image.At(r, 0), expected[r]) << "two refreshes, row " << r;
    EXPECT_EQ(image.At(r, 509), expected[r]) << "two refreshes, row " << r;
    EXPECT_EQ(image.At(r, 510), kWhite) << "two refreshes, row " << r;
    EXPECT_EQ(image.At(r, 511), 0x0A000000u + static_cast<std::uint32_t>(r)) << "row " << r;
  }
  EXPECT_EQ(sonaRow, 3);  // flow leaves the sweep row alone
  EXPECT_TRUE(image.GuardsIntact());
}

// The flow refresh written as its two single-row block copies around the row
// write, pixel by pixel.
void TwoScrollFlow(TestImage& image, int width, int height, const Polyline& points, std::int32_t limit) {
  const int columns = std::min(std::max(limit, 0), width);
  const auto scroll = [&] {
    for (int r = height - 1; r >= 1; --r)
      for (int c = 0; c < columns; ++c) image.Set(r, c, image.At(r - 1, c));
  };
  scroll();
  WriteSonagraphRow(image.Buffer(), 0, points, limit);
  scroll();
}

TEST(SonagraphTest, FlowGivesTheSamePictureAsTwoOneRowScrolls) {
  constexpr int kWidth = 40;
  // Point 1 at x 4 leaves columns 1..4 of rows 0 and 1 to the old picture.
  Polyline points{};
  for (int i = 1; i <= PointCount; ++i) points[i] = {1 + 3 * i, 20 + (i * 37) % 90};
  for (int height : {0, 1, 2, 3, 5, 9}) {
    for (std::int32_t limit : {kWidth - 1, 17, 0, -3, kWidth + 6}) {
      TestImage actual(kWidth, height, 0);
      actual.FillDistinct();
      TestImage expected = actual;
      std::uint16_t sonaRow = 0;
      DrawSonagraph(actual.Buffer(), points, limit, SonaLayout::Flow, sonaRow);
      TwoScrollFlow(expected, kWidth, height, points, limit);
      for (int r = 0; r < height; ++r) {
        EXPECT_EQ(actual.Row(r), expected.Row(r)) << "height " << height << ", limit " << limit << ", row " << r;
      }
      EXPECT_TRUE(actual.GuardsIntact()) << "height " << height << ", limit " << limit;
    }
  }
}

TEST(SonagraphTest, SweepWritesRowSonaRowThenAdvancesAndWraps) {
  struct Case {
    const char* name;
    int height;
    std::uint16_t sonaRow;
    int writtenRow;  // -1: none
    std::uint16_t next;
  };
  const Case cases[] = {
      {"after a switch into the mode", 4, 0, 0, 1},
      {"after a resize", 4, 1, 1, 2},
      {"the bottom row", 4, 3, 3, 0},
      {"a row below a shrunk image", 4, 9, -1, 0},
      {"row 1 of a one-row image", 1, 1, -1, 0},
      {"the only row", 1, 0, 0, 0},
  };
  const Polyline points = FlatTrace(2, 10);
  for (const Case& c : cases) {
    TestImage image(64, c.height, kUntouched);
    std::uint16_t sonaRow = c.sonaRow;
    DrawSonagraph(image.Buffer(), points, 63, SonaLayout::Sweep, sonaRow);
    EXPECT_EQ(sonaRow, c.next) << c.name;
    for (int r = 0; r < c.height; ++r) {
      EXPECT_EQ(image.At(r, 10) != kUntouched, r == c.writtenRow) << c.name << ", row " << r;
    }
    EXPECT_TRUE(image.GuardsIntact()) << c.name;
  }
}

TEST(SonagraphTest, NoLayoutDrawsNothing) {
  TestImage image(64, 4, kUntouched);
  std::uint16_t sonaRow = 2;
  DrawSonagraph(image.Buffer(), FlatTrace(2, 10), 63, SonaLayout::None, sonaRow);
  EXPECT_EQ(sonaRow, 2);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(image.Row(r), std::vector<std::uint32_t>(64, kUntouched));
}

}  // namespace
}  // namespace tavri
