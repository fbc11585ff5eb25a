// The column trace writer: its pixels, and its path through an image view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/ColumnTrace.h"
#include "display/TraceRenderer.h"
#include "platform/qt/ImageView.h"

namespace tavri {
namespace {

constexpr int Width = 12;
constexpr int Height = 30;

QImage Written(const std::vector<Point>& points) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(BackgroundColour);
  WriteColumnTrace(PixelBuffer{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                               static_cast<int>(image.bytesPerLine() / 4)},
                   points, TraceColour.rgb());
  return image;
}

// The rows written in each column from `left` to `right`, as "x:y y y;" a
// column (rows top to bottom; columns with none left out).
std::string Columns(const QImage& image, int left, int right) {
  std::string out;
  for (int x = left; x <= right; ++x) {
    std::string rows;
    for (int y = 0; y < Height; ++y) {
      if (image.pixel(x, y) == TraceColour.rgb()) rows += (rows.empty() ? "" : " ") + std::to_string(y);
    }
    if (!rows.empty()) out += std::to_string(x) + ":" + rows + ";";
  }
  return out;
}

// A trace from column `left`, its rows as given.
std::vector<Point> Trace(int left, const std::vector<int>& rows) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < rows.size(); ++i) points.push_back({left + static_cast<int>(i), rows[i]});
  return points;
}

TEST(ColumnTrace, EachSegmentSplitsItsRowsBetweenItsTwoColumnsAndLeavesItsEndToTheNext) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    std::string columns;
  };
  const std::vector<Case> cases = {
      {"flat: the start alone, the last point left out", Trace(2, {15, 15, 15}), "2:15;3:15;"},
      {"a rise of one: the start alone", Trace(2, {15, 16}), "2:15;"},
      {"down by 5: three rows and two", Trace(2, {15, 20}), "2:15 16 17;3:18 19;"},
      {"up by 4: two rows and two", Trace(2, {15, 11}), "2:14 15;3:12 13;"},
      {"down by 2: one row and one", Trace(2, {15, 17}), "2:15;3:16;"},
      {"up by 3: two rows and one", Trace(2, {15, 12}), "2:14 15;3:13;"},
      {"a peak: up, down, the next segment's start drawn", Trace(2, {15, 9, 15, 15}),
       "2:13 14 15;3:9 10 11 12;4:12 13 14 15;"},
      {"past the top and bottom: clipped rows", Trace(2, {-4, 4, 40, 28}),
       "3:0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21;4:22 23 24 25 26 27 28 29;5:29;"},
      {"past the left and right edges", Trace(-1, {3, 7}), "0:5 6;"},
      {"to the right edge", Trace(Width - 1, {3, 8}), "11:3 4 5;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Columns(Written(c.points), 0, Width - 1), c.columns) << c.what;
  }
}

TEST(ColumnTrace, OnlyPointsOneColumnApartMakeAColumnTrace) {
  EXPECT_TRUE(IsColumnTrace(Trace(0, {1, 5})));
  EXPECT_FALSE(IsColumnTrace(Trace(0, {1})));
  EXPECT_FALSE(IsColumnTrace(std::vector<Point>{{0, 1}, {2, 1}}));
  EXPECT_FALSE(IsColumnTrace(std::vector<Point>{{3, 1}, {2, 1}}));
}

// Through the view at ratio 1: the trace is written, repainted where it
// lies, and the next whole fill clears it away.
TEST(ColumnTrace, TracePointsOnTheViewAreWrittenAndClearedAway) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.resize(Width, Height);
  ASSERT_EQ(view.devicePixelRatioF(), 1.0);
  view.ResizeBitmap(Width, Height);
  FillBackground(view, Width, Height);
  const std::vector<Point> points = Trace(0, {5, 25, 2, 18, 18, 29, 0, 14});
  DrawTracePoints(view, points);
  EXPECT_EQ(view.Bitmap(), Written(points));

  FillBackground(view, Width, Height);
  QImage clear(Width, Height, QImage::Format_RGB32);
  clear.fill(BackgroundColour);
  EXPECT_EQ(view.Bitmap(), clear) << "the fill covers the places the write inked";
}

}  // namespace
}  // namespace tavri
