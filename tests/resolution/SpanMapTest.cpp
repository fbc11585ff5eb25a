#include "resolution/SpanMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace tavri {
namespace {

constexpr double kBand = 24000;               // 48000 Hz capture
constexpr double kHzPerBin = 48000.0 / 8192;  // an 8192-point transform
constexpr double kMinWidth = MinSpanBins * kHzPerBin;

double Width(const SpanMap& span) {
  return span.stopHz - span.startHz;
}

TEST(SpanMapTest, CursorReadsTheSpanEdgesAtPixelZeroAndAtTheWidth) {
  const SpanMap spans[] = {
      {0, 24000, 512},          // the whole band: 46.875 Hz a pixel
      {1000.5, 1170.25, 1921},  // a narrow span on a wide window
      {0, 4000, 1},             // one column
      {23990, 24000, 7},        // against the band's top
      {2125, 2295, 640},        // an FSK pair edge to edge
  };
  for (const SpanMap& span : spans) {
    SCOPED_TRACE(testing::Message() << span.startHz << ".." << span.stopHz << " on " << span.columns);
    EXPECT_DOUBLE_EQ(span.ColumnHz(0), span.startHz);
    EXPECT_DOUBLE_EQ(span.ColumnHz(span.columns), span.stopHz);
    EXPECT_DOUBLE_EQ(span.HzPerColumn() * span.columns, Width(span));
    EXPECT_NEAR(span.HzColumn(span.startHz), 0, 1e-9);
    EXPECT_NEAR(span.HzColumn(span.stopHz), span.columns, 1e-9);
    for (double x : {-3.0, 0.25, 0.5 * span.columns, span.columns + 2.75}) {
      EXPECT_NEAR(span.HzColumn(span.ColumnHz(x)), x, 1e-9) << "x " << x;
    }
  }
  // Between the edges the mapping is the display's: pixel 256 of the whole
  // band on 512 columns reads half the band, pixel 1 one column's width.
  const SpanMap whole{0, 24000, 512};
  EXPECT_DOUBLE_EQ(whole.ColumnHz(256), 12000);
  EXPECT_DOUBLE_EQ(whole.ColumnHz(1), 46.875);
}

TEST(SpanMapTest, OptionsGiveTheWholeBandOrTheirSpanClampedIntoIt) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double start, stop;
    double wantStart, wantStop;
  };
  const Case cases[] = {
      {0, 0, 0, kBand},          // nothing set
      {1000, 2000, 1000, 2000},  // a span within the band
      {-50, 30000, 0, kBand},    // both edges clamped
      {20000, 30000, 20000, kBand},
      {2000, 1000, 0, kBand},    // reversed: unusable
      {1000, 1000, 0, kBand},    // empty
      {30000, 40000, 0, kBand},  // wholly above the band
      {nan, 2000, 0, kBand},
      {1000, std::numeric_limits<double>::infinity(), 0, kBand},
  };
  for (const Case& c : cases) {
    const SpanMap span = SpanFromOptions(c.start, c.stop, kBand, 700);
    EXPECT_EQ(span.startHz, c.wantStart) << c.start << ".." << c.stop;
    EXPECT_EQ(span.stopHz, c.wantStop) << c.start << ".." << c.stop;
    EXPECT_EQ(span.columns, 700);
  }
}

TEST(SpanMapTest, ZoomKeepsTheFrequencyUnderTheAnchor) {
  struct Case {
    SpanMap span;
    double factor;
    double anchorX;
  };
  const Case cases[] = {
      {{0, 24000, 512}, 2, 256},           // about the middle
      {{0, 24000, 512}, 4, 137.5},         // about a fractional pixel
      {{1000, 3000, 800}, 1.25, 10},       // near the left edge
      {{1000, 3000, 800}, 1 / 1.25, 790},  // out, near the right edge
      {{5000, 5100, 333}, 1.1, 100},       // towards the narrowest span
      {{5000, 5100, 333}, 1000, 100},      // beyond it: stops there
      {{5000, 5100, 333}, 1e-9, 100},      // far out: the whole band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.span.startHz << ".." << c.span.stopHz << " x" << c.factor << " at "
                                    << c.anchorX);
    const SpanMap zoomed = ZoomSpan(c.span, c.factor, c.anchorX, kBand, kHzPerBin);
    const double wantWidth = std::clamp(Width(c.span) / c.factor, kMinWidth, kBand);
    EXPECT_NEAR(Width(zoomed), wantWidth, 1e-9);
    EXPECT_EQ(zoomed.columns, c.span.columns);
    if (wantWidth < kBand) {
      EXPECT_NEAR(zoomed.ColumnHz(c.anchorX), c.span.ColumnHz(c.anchorX), 1e-9);
    } else {
      EXPECT_TRUE(IsWholeBand(zoomed, kBand));
    }
  }
}

TEST(SpanMapTest, ZoomStopsAtTheBandEdgesWithTheWidthItAsked) {
  // Zoomed out about a pixel near 0 Hz: the anchor would need a start below
  // 0, so the span starts at 0 instead.
  const SpanMap low = ZoomSpan({100, 1100, 500}, 0.5, 250, kBand, kHzPerBin);
  EXPECT_EQ(low.startHz, 0);
  EXPECT_NEAR(low.stopHz, 2000, 1e-9);
  const SpanMap high = ZoomSpan({22900, 23900, 500}, 0.5, 250, kBand, kHzPerBin);
  EXPECT_EQ(high.stopHz, kBand);
  EXPECT_NEAR(high.startHz, kBand - 2000, 1e-9);
  // A zoom that does nothing leaves the span as it was.
  const SpanMap same = ZoomSpan({1000, 2000, 500}, 1, 17, kBand, kHzPerBin);
  EXPECT_NEAR(same.startHz, 1000, 1e-9);
  EXPECT_NEAR(same.stopHz, 2000, 1e-9);
}

TEST(SpanMapTest, PanKeepsTheWidthAndStopsAtTheBandEdges) {
  struct Case {
    SpanMap span;
    double fraction;
    double wantStart;
  };
  const Case cases[] = {
      {{1000, 2000, 512}, 0.25, 1250},         // right a quarter
      {{1000, 2000, 512}, -0.1, 900},          // left a tenth
      {{1000, 2000, 512}, -3, 0},              // past 0 Hz: stops there
      {{22000, 23500, 512}, 1, kBand - 1500},  // past the top: stops there
      {{0, 24000, 512}, 0.5, 0},               // the whole band cannot move
  };
  for (const Case& c : cases) {
    const SpanMap panned = PanSpan(c.span, c.fraction, kBand);
    EXPECT_NEAR(panned.startHz, c.wantStart, 1e-9) << c.span.startHz << " by " << c.fraction;
    EXPECT_NEAR(Width(panned), Width(c.span), 1e-9) << c.span.startHz << " by " << c.fraction;
    EXPECT_GE(panned.startHz, 0);
    EXPECT_LE(panned.stopHz, kBand);
  }
}

TEST(SpanMapTest, ClampKeepsTheSpanInTheBandAndAtLeastTheNarrowestWidth) {
  struct Case {
    SpanMap span;
    double bandHz;
    double wantStart, wantStop;
  };
  const double centre = 3000;
  const Case cases[] = {
      {{1000, 2000, 512}, kBand, 1000, 2000},      // already fine
      {{-200, 800, 512}, kBand, 0, 1000},          // moved up, width kept
      {{23500, 24500, 512}, kBand, 23000, kBand},  // moved down, width kept
      {{-100, 30000, 512}, kBand, 0, kBand},       // wider than the band
      {{centre - 1, centre + 1, 512}, kBand, centre - kMinWidth / 2, centre + kMinWidth / 2},
      {{0, 1, 512}, kBand, 0, kMinWidth},  // narrow at 0 Hz
      {{kBand - 1, kBand, 512}, kBand, kBand - kMinWidth, kBand},
      {{10, 20, 512}, 40, 0, 40},  // the narrowest is wider than the band
  };
  for (const Case& c : cases) {
    const SpanMap clamped = ClampSpan(c.span, c.bandHz, kHzPerBin);
    EXPECT_NEAR(clamped.startHz, c.wantStart, 1e-9) << c.span.startHz << ".." << c.span.stopHz;
    EXPECT_NEAR(clamped.stopHz, c.wantStop, 1e-9) << c.span.startHz << ".." << c.span.stopHz;
    EXPECT_EQ(clamped.columns, 512);
  }
}

TEST(SpanMapTest, WholeBandIsRecognisedAfterZoomingBackOut) {
  EXPECT_TRUE(IsWholeBand({0, kBand, 512}, kBand));
  EXPECT_FALSE(IsWholeBand({0, kBand - 1, 512}, kBand));
  EXPECT_FALSE(IsWholeBand({1, kBand, 512}, kBand));
  SpanMap span{0, kBand, 512};
  for (int i = 0; i < 5; ++i) span = ZoomSpan(span, 1.3, 100 + 60 * i, kBand, kHzPerBin);
  EXPECT_FALSE(IsWholeBand(span, kBand));
  for (int i = 4; i >= 0; --i) span = ZoomSpan(span, 1 / 1.3, 100 + 60 * i, kBand, kHzPerBin);
  EXPECT_TRUE(IsWholeBand(span, kBand)) << span.startHz << ".." << span.stopHz;
}

}  // namespace
}  // namespace tavri
