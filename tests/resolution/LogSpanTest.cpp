// The logarithmic span: decades spread evenly over the columns, its lowest
// edge, and zoom, pan and clamp working in decades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "resolution/ColumnSpectrum.h"
#include "resolution/SpanMap.h"

namespace tavri {
namespace {

constexpr double kBand = 24000;              // 48000 Hz capture
constexpr double kHzPerBin = 48000.0 / 512;  // the 512-point transform: 93.75 Hz
constexpr double kFineBin = 48000.0 / 65536;

TEST(LogSpanTest, PixelsReadEqualRatiosAndMatchTheirPixelMap) {
  // 10 Hz to 10 kHz on 600 columns: 200 columns a decade.
  const SpanMap span{10, 10000, 600, true};
  const struct {
    double x;
    double hz;
  } cases[] = {{0, 10}, {200, 100}, {300, std::sqrt(10.0) * 100}, {400, 1000}, {600, 10000}, {-200, 1}, {800, 1e5}};
  const PixelHzMap map = span.Pixels();
  ASSERT_TRUE(map.Log());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    EXPECT_NEAR(span.ColumnHz(c.x), c.hz, c.hz * 1e-12);
    EXPECT_NEAR(map.Hz(c.x), c.hz, c.hz * 1e-12);
    EXPECT_NEAR(span.HzColumn(c.hz), c.x, 1e-9);
    EXPECT_NEAR(map.Pixel(c.hz), c.x, 1e-9);
  }
  // A linear span's pixel map is the linear one it always was.
  const SpanMap linear{1000, 3000, 400};
  EXPECT_FALSE(linear.Pixels().Log());
  EXPECT_DOUBLE_EQ(linear.Pixels().Hz(100), 1500);
}

TEST(LogSpanTest, StartsAtTheFloorOrTheFirstBinAndOtherwiseKeepsTheSpanAsked) {
  EXPECT_DOUBLE_EQ(LogLowestHz(kHzPerBin), kHzPerBin);  // wide bins: the first above DC
  EXPECT_DOUBLE_EQ(LogLowestHz(kFineBin), LogFloorHz);  // fine bins: never below the floor
  const struct {
    SpanMap asked;
    double hzPerBin;
    double start;
    double stop;
  } cases[] = {
      {{0, kBand, 512}, kHzPerBin, kHzPerBin, kBand},  // the whole band from its first bin
      {{0, kBand, 512}, kFineBin, LogFloorHz, kBand},  // from the floor
      {{500, 4000, 512}, kHzPerBin, 500, 4000},        // a span within reach is kept
      {{20, 2000, 512}, kHzPerBin, kHzPerBin, 2000},   // raised to the first bin, its top kept
      {{20, 200, 512}, kHzPerBin, kHzPerBin, kHzPerBin + MinSpanBins * kHzPerBin},  // and widened to 8 bins
      {{0, 0, 512}, kHzPerBin, kHzPerBin, kBand},                                   // unusable: the whole band
      {{NAN, 100, 512}, kFineBin, LogFloorHz, kBand},                               // not a number: the whole band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.startHz << ".." << c.asked.stopHz << " bin " << c.hzPerBin);
    const SpanMap span = LogSpan(c.asked, kBand, c.hzPerBin);
    EXPECT_TRUE(span.log);
    EXPECT_EQ(span.columns, 512);
    EXPECT_NEAR(span.startHz, c.start, 1e-9);
    EXPECT_NEAR(span.stopHz, c.stop, 1e-9);
  }
  // Raised onto a span too narrow for MinSpanBins bins it is widened.
  const SpanMap narrow = LogSpan({0, 50, 512}, kBand, kHzPerBin);
  EXPECT_GE(narrow.stopHz - narrow.startHz, MinSpanBins * kHzPerBin - 1e-9);
  EXPECT_GE(narrow.startHz, kHzPerBin - 1e-9);
}

TEST(LogSpanTest, WholeBandIsRecognisedFromTheLowestEdge) {
  const double lowest = LogLowestHz(kFineBin);
  EXPECT_TRUE(IsWholeBand(LogSpan({0, 0, 512}, kBand, kFineBin), kBand, lowest));
  EXPECT_FALSE(IsWholeBand({20, kBand, 512, true}, kBand, lowest));
  EXPECT_FALSE(IsWholeBand({lowest, kBand - 1, 512, true}, kBand, lowest));
  // Without a lowest edge the rule is the linear one.
  EXPECT_FALSE(IsWholeBand({lowest, kBand, 512, true}, kBand));
}

TEST(LogSpanTest, ZoomKeepsTheFrequencyUnderTheAnchorAndDividesTheDecades) {
  const SpanMap whole = LogSpan({0, 0, 800}, kBand, kFineBin);  // 10 Hz .. 24 kHz
  const double decades = std::log10(whole.stopHz / whole.startHz);
  for (const double anchor : {0.0, 123.0, 400.0, 799.0}) {
    SCOPED_TRACE(testing::Message() << "anchor " << anchor);
    const SpanMap in = ZoomSpan(whole, 2, anchor, kBand, kFineBin);
    EXPECT_TRUE(in.log);
    EXPECT_NEAR(std::log10(in.stopHz / in.startHz), decades / 2, 1e-9);
    EXPECT_NEAR(in.ColumnHz(anchor), whole.ColumnHz(anchor), whole.ColumnHz(anchor) * 1e-9);
    // And back out: the whole band again.
    const SpanMap out = ZoomSpan(in, 0.5, anchor, kBand, kFineBin);
    EXPECT_TRUE(IsWholeBand(out, kBand, LogLowestHz(kFineBin))) << out.startHz << ".." << out.stopHz;
  }
  // Zoomed in as far as it goes it is still MinSpanBins bins wide.
  SpanMap deep = whole;
  for (int n = 0; n < 200; ++n) deep = ZoomSpan(deep, 4, 300, kBand, kHzPerBin);
  EXPECT_NEAR(deep.stopHz - deep.startHz, MinSpanBins * kHzPerBin, 1e-6);
  EXPECT_GE(deep.startHz, kHzPerBin);
  EXPECT_LE(deep.stopHz, kBand);
}

TEST(LogSpanTest, PanMovesByDecadesAndStopsAtTheEdges) {
  const SpanMap span{100, 1000, 500, true};  // one decade
  const SpanMap up = ClampSpan(PanSpan(span, 0.5, kBand), kBand, kFineBin);
  EXPECT_NEAR(up.startHz, 100 * std::sqrt(10.0), 1e-9);
  EXPECT_NEAR(up.stopHz, 1000 * std::sqrt(10.0), 1e-9);
  // Far up: against the band's top, the decade kept.
  const SpanMap top = ClampSpan(PanSpan(span, 10, kBand), kBand, kFineBin);
  EXPECT_DOUBLE_EQ(top.stopHz, kBand);
  EXPECT_NEAR(top.startHz, kBand / 10, 1e-9);
  // Far down: against the lowest edge, the decade kept.
  const SpanMap bottom = ClampSpan(PanSpan(span, -10, kBand), kBand, kFineBin);
  EXPECT_DOUBLE_EQ(bottom.startHz, LogFloorHz);
  EXPECT_NEAR(bottom.stopHz, LogFloorHz * 10, 1e-9);
}

// Each column shows the largest bin between its edges: a tone lands in the
// column whose frequencies hold it, and low columns narrower than a bin
// interpolate between bins as the linear ones do.
TEST(LogSpanTest, ColumnsShowTheBinsBetweenTheirLogarithmicEdges) {
  const double hzPerBin = 10;
  std::vector<double> magnitudes(2401, 1.0);
  magnitudes[100] = 5000;   // 1000 Hz
  magnitudes[1000] = 7000;  // 10 kHz
  const SpanMap span{10, 24000, 700, true};
  std::vector<std::int32_t> columns;
  ProjectColumns(magnitudes, hzPerBin, span, columns);
  ASSERT_EQ(columns.size(), 700U);
  const auto columnOf = [&](double hz) { return static_cast<std::size_t>(std::floor(span.HzColumn(hz))); };
  EXPECT_EQ(columns[columnOf(1000)], 5000);
  EXPECT_EQ(columns[columnOf(10000)], 7000);
  int loud = 0;
  for (const std::int32_t value : columns) loud += value > 1 ? 1 : 0;
  // At 1 kHz a column spans under a bin: the peak also shows, interpolated,
  // in the columns around it; at 10 kHz a column holds about a bin.
  EXPECT_GE(loud, 2);
  EXPECT_LE(loud, 12);
  EXPECT_EQ(columns[0], 1);  // 10 Hz: between bins 1 and 2, both 1
}

}  // namespace
}  // namespace tavri
