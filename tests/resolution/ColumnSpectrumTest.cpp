#include "resolution/ColumnSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "DirectSpectrum.h"
#include "core/BufferProcessing.h"
#include "core/DbScale.h"
#include "core/LongSpectrum.h"
#include "core/Numeric.h"
#include "display/ColourMap.h"
#include "display/ColourSonagraph.h"
#include "support/Canvas.h"

namespace tavri {
namespace {

using testing_spectra::DirectSpectrum;
using testing_spectra::Tones;

constexpr double kRate = 48000;
constexpr double kBand = kRate / 2;

using test::Canvas;

std::vector<std::int32_t> Project(const std::vector<double>& magnitudes, double hzPerBin, const SpanMap& span) {
  std::vector<std::int32_t> columns;
  ProjectColumns(magnitudes, hzPerBin, span, columns);
  return columns;
}

// A full-scale sine centred on each bin that falls within one column, for
// column widths of a whole and of a fractional number of bins: the column
// holding the tone shows its full level (FullScaleMagnitude) wherever in the
// column it lies, and no other column shows as much. Projecting by the
// column's centre, or averaging its bins, loses most of these tones.
TEST(ColumnSpectrumTest, ANarrowToneShowsItsFullHeightAnywhereWithinAPixel) {
  constexpr int kLength = 8192;
  constexpr double kHzPerBin = kRate / kLength;  // 16 bins in a 93.75 Hz column of 256
  struct Geometry {
    SpanMap span;
    int firstBin;  // the first bin centre within the column looked at
    int bins;      // bin centres within it
  };
  const Geometry geometries[] = {
      {{0, 24000, 256}, 1600, 16},  // column 100 exactly: its left edge on bin 1600
      {{1000, 4000, 700}, 264, 1},  // 4.29 Hz a column: at most one bin each
      {{0, 24000, 300}, 1639, 14},  // 13.65 bins a column (column 120)
  };
  for (const Geometry& g : geometries) {
    for (int j = 0; j < g.bins; ++j) {
      const int bin = g.firstBin + j;
      const double hz = bin * kHzPerBin;
      const auto magnitudes = DirectSpectrum(Tones({{hz, 32767}}, kRate, kLength), bin - 40, bin + 40);
      const auto columns = Project(magnitudes, kHzPerBin, g.span);
      const auto column = static_cast<std::size_t>(g.span.HzColumn(hz));
      SCOPED_TRACE(testing::Message() << "tone at " << hz << " Hz, column " << column << ", " << g.span.columns
                                      << " columns");
      EXPECT_NEAR(columns[column], FullScaleMagnitude, 1);
      EXPECT_EQ(std::max_element(columns.begin(), columns.end()) - columns.begin(), column);
      if (g.bins > 1) {  // the neighbours hold other bins only, all near 0
        EXPECT_LT(columns[column - 1], 10);
        EXPECT_LT(columns[column + 1], 10);
      }
    }
  }
}

// The picture the longer transform is for: a -20 dBFS and a -90 dBFS tone
// 490 Hz apart, captured as 16-bit samples, through an 8192-point
// Blackman-Harris spectrum onto 1024 columns of the whole band and a dB
// trace 120 dB tall (4 pixels a dB). Both tones stand at their levels
// (within the window's scalloping, under 1 dB, and the weak one's 16-bit
// rounding) and the trace between them lies at the bottom.
TEST(ColumnSpectrumTest, TonesAt20And90DbBelowFullScaleBothStandAtTheirLevels) {
  constexpr int kLength = 8192;
  const double strong = 32767 * std::pow(10.0, -20.0 / 20), weak = 32767 * std::pow(10.0, -90.0 / 20);
  const auto samples = Tones({{3000, strong}, {3490, weak}}, kRate, kLength);
  LongSpectrum spectrum(kLength, WindowKind::BlackmanHarris, static_cast<std::uint32_t>(kRate));
  for (int first = 0; first < kLength; first += BufferSamples) {
    std::int16_t buffer[BufferSamples];
    for (int i = 0; i < BufferSamples; ++i) buffer[i] = static_cast<std::int16_t>(std::lround(samples[first + i]));
    spectrum.Push(buffer, BufferSamples);
  }
  spectrum.Compute(0);

  const SpanMap span{0, kBand, 1024};  // 23.4375 Hz, 4 bins, a column
  const auto columns = Project({spectrum.Magnitudes().begin(), spectrum.Magnitudes().end()}, spectrum.HzPerBin(), span);
  std::vector<Point> trace;
  BuildColumnTrace(columns, {1, 120}, 482, trace);  // top 0 dBFS, base 480

  const auto yAt = [&](double hz) { return trace[static_cast<std::size_t>(span.HzColumn(hz))].y; };
  EXPECT_GE(yAt(3000), 79);  // 20 dB down (79.99 cut to 79)
  EXPECT_LE(yAt(3000), 84);
  EXPECT_GE(yAt(3490), 359);  // 90 dB down: a sine one sample step tall loses
  EXPECT_LE(yAt(3490), 368);  // another dB to the 16-bit rounding
  for (double hz = 3100; hz <= 3390; hz += span.HzPerColumn()) EXPECT_GE(yAt(hz), 470) << hz << " Hz";
}

// The projection of a line of magnitudes is the line itself where no bin
// centre falls within a column (interpolated between the two bins around
// its centre), and the bin's own value where one does.
TEST(ColumnSpectrumTest, BinsWiderThanPixelsAreInterpolatedBetweenTheirCentres) {
  constexpr double kHzPerBin = 93.75;  // 512 points at 48000 Hz
  std::vector<double> ramp(257);
  for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = 1000.0 * k;
  const SpanMap spans[] = {{1000, 2000, 400}, {0, 500, 777}, {23900, 24000, 64}};
  for (const SpanMap& span : spans) {
    const auto columns = Project(ramp, kHzPerBin, span);
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(span.columns));
    int interpolated = 0;
    for (int x = 0; x < span.columns; ++x) {
      const double from = span.ColumnHz(x), to = span.ColumnHz(x + 1);
      const double bin = std::ceil(from / kHzPerBin);
      const bool holdsBin = bin * kHzPerBin < to;
      const double want = holdsBin ? 1000 * bin : static_cast<double>(Round(1000 * (from + to) / 2 / kHzPerBin));
      interpolated += holdsBin ? 0 : 1;
      EXPECT_EQ(columns[static_cast<std::size_t>(x)], want) << "column " << x << " of " << span.startHz;
    }
    EXPECT_GT(interpolated, span.columns * 9 / 10);
  }

  // A single bin between zeros: its column shows it, and the columns
  // between it and its neighbours fall linearly to 0, halfway at the middle.
  std::vector<double> spike(257, 0.0);
  spike[11] = 1000;                                                    // 1031.25 Hz
  const auto columns = Project(spike, kHzPerBin, {937.5, 1125, 200});  // bins 10 to 12, 0.9375 Hz a column
  EXPECT_EQ(columns[100], 1000);                                       // 1031.25 Hz starts column 100
  EXPECT_EQ(columns[50], 505);                                         // centre 984.84 Hz: 0.505 of the way up
  EXPECT_EQ(columns[150], 495);                                        // centre 1078.59 Hz: 0.505 of the way down
  EXPECT_EQ(columns[0], 0);                                            // bin 10
  EXPECT_EQ(columns[199], 5);                                          // centre 1124.53 Hz, just before bin 12
}

TEST(ColumnSpectrumTest, ColumnsBeyondTheLastBinShowNothing) {
  // Bins at 0, 10, 20, 30 and 40 Hz drawn over 0..100 Hz, 5 Hz a column:
  // column 8 holds the last bin; from column 9 on there is none to show.
  const std::vector<double> magnitudes = {7, 7, 7, 7, 7};
  const auto columns = Project(magnitudes, 10, {0, 100, 20});
  for (int x = 0; x < 20; ++x) EXPECT_EQ(columns[static_cast<std::size_t>(x)], x <= 8 ? 7 : 0) << "column " << x;
  EXPECT_EQ(Project({}, 10, {0, 100, 20}), std::vector<std::int32_t>(20, 0));
}

TEST(ColumnSpectrumTest, ColumnValuesAreRoundedToWholeUnitsWithinTheIntegerRange) {
  struct Case {
    double magnitude;
    std::int32_t want;
  };
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {2.4999, 2},
      {0.5, 0},
      {-3, 0},  // halves to even; nothing below 0
      {1e12, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    const std::vector<double> magnitudes = {0, c.magnitude, 0, 0};
    EXPECT_EQ(Project(magnitudes, 1, {0, 4, 4})[1], c.want) << c.magnitude;
  }
}

// The column trace's y is the y the existing traces give the same
// magnitude at the same gain and height: SpecToPoints for the linear trace,
// BuildSpectrumTrace and DbY for the dB trace. Bins 2..255 at a bin step of
// 2 are points 2..255 of those traces.
TEST(ColumnSpectrumTest, ColumnTraceHasTheYsOfTheExistingTraces) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::int32_t> value(0, 3 * static_cast<std::int32_t>(FullScaleMagnitude));
  std::vector<std::int32_t> columns = {0,
                                       1,
                                       2,
                                       17,
                                       999,
                                       123456,
                                       static_cast<std::int32_t>(FullScaleMagnitude),
                                       std::numeric_limits<std::int32_t>::max()};
  while (columns.size() < 254) columns.push_back(value(random));

  for (std::uint16_t gain : {1, 37, 100}) {
    for (int height : {130, 517}) {
      AnalyserState s;
      s.HalfRate = 24000;
      s.Bandwidth = 24000;
      s.SpecGainLevel = gain;
      for (std::size_t i = 0; i < columns.size(); ++i) s.Spectrum[i + 2] = columns[i];
      const Bins values = s.Spectrum;
      SpecToPoints(s, height);

      std::vector<Point> trace;
      BuildColumnTrace(columns, {gain, 0}, height, trace);
      ASSERT_EQ(trace.size(), columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        ASSERT_EQ(trace[i], (Point{static_cast<std::int32_t>(i), s.SpecPoints[i + 2].y}))
            << "linear, value " << columns[i] << " gain " << gain << " height " << height;
      }

      for (int range : DbRanges) {
        Polyline db{};
        BuildSpectrumTrace(values, s.HalfRate, s.Bandwidth, {gain, range}, height, db);
        BuildColumnTrace(columns, {gain, range}, height, trace);
        for (std::size_t i = 0; i < columns.size(); ++i) {
          ASSERT_EQ(trace[i].y, db[i + 2].y) << "dB " << range << ", value " << columns[i] << " gain " << gain;
          ASSERT_EQ(trace[i].y, DbY(columns[i], DbWindowFor(gain, range), height));
        }
      }
    }
  }
}

// A row of columns has the pixels the existing sonagraph writers give a
// trace with one point a column, for the grey and the colour rule.
TEST(ColumnSpectrumTest, SonagraphRowHasThePixelsOfTheGreyAndColourRules) {
  constexpr int kWidth = 300;
  std::mt19937 random(3);
  std::uniform_int_distribution<std::int32_t> value(0, 2 * static_cast<std::int32_t>(FullScaleMagnitude));
  std::vector<std::int32_t> columns(kWidth);
  for (auto& c : columns) c = value(random);
  columns[0] = 1;  // the existing traces draw their lowest bin as 1
  columns[5] = 0;
  columns[6] = static_cast<std::int32_t>(FullScaleMagnitude);

  struct Case {
    bool colour;
    std::uint16_t gain;
    int dbRange;  // colour rows: 0 shows the default range
    int height;
  };
  const Case cases[] = {
      {false, 1, 0, 100}, {false, 60, 0, 257},  {false, 100, 80, 300},  // grey ignores the dB range
      {true, 1, 60, 100}, {true, 60, 120, 257}, {true, 20, 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.colour ? "colour" : "grey") << " gain " << c.gain << " range " << c.dbRange
                                    << " height " << c.height);
    // Bin i at x = i on a trace with a bin step of 1, moved left a pixel:
    // point k stands in column k - 1, and the walk writes it there.
    AnalyserState s;
    s.HalfRate = 24000;
    s.Bandwidth = 48000;
    for (int x = 0; x < kWidth; ++x) s.Spectrum[static_cast<std::size_t>(x + 1)] = columns[static_cast<std::size_t>(x)];
    Polyline points{};
    const int range = c.colour ? (c.dbRange != 0 ? c.dbRange : DefaultDbRange) : 0;
    BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {c.gain, range}, c.height, points);
    for (int k = 1; k <= PointCount; ++k) points[k].x -= 1;

    Canvas want(kWidth, c.height), got(kWidth, c.height);
    if (c.colour) {
      WriteColourSonagraphRow(want.Buffer(), 7, points, kWidth);
    } else {
      WriteSonagraphRow(want.Buffer(), 7, points, kWidth);
    }
    WriteColumnRow(got.Buffer(), 7, columns, {c.gain, c.dbRange}, c.colour);
    for (int x = 0; x < kWidth - 1; ++x) ASSERT_EQ(got.At(7, x), want.At(7, x)) << "column " << x;
    EXPECT_NE(got.At(7, kWidth - 1), Canvas::Original(7, kWidth - 1));
    EXPECT_EQ(got.At(6, 3), Canvas::Original(6, 3));
    EXPECT_TRUE(got.GuardsIntact());

    // Silence and full scale, by the rules' own words.
    if (c.colour) {
      EXPECT_EQ(got.At(7, 5), InfernoPixels()[0]);
      if (c.gain == 1) {
        EXPECT_EQ(got.At(7, 6), InfernoPixels()[255]);
      }
    } else {
      EXPECT_EQ(got.At(7, 5), 0xFDFDFDFDu);  // on the baseline, 2 pixels above the bottom edge: near white
    }
  }
}

TEST(ColumnSpectrumTest, SonagraphRowStaysWithinTheImage) {
  const std::vector<std::int32_t> many(50, 1000);
  Canvas canvas(20, 4);
  WriteColumnRow(canvas.Buffer(), 1, many, {50, 80}, true);  // more columns than pixels: the rest dropped
  EXPECT_EQ(canvas.At(1, 19), ColourSonagraphPixel(4, DbY(1000, DbWindowFor(50, 80), 4)));
  WriteColumnRow(canvas.Buffer(), 4, many, {50, 80}, false);  // rows outside: nothing
  WriteColumnRow(canvas.Buffer(), -1, many, {50, 80}, false);
  EXPECT_TRUE(canvas.GuardsIntact());
  for (int r : {0, 2, 3}) EXPECT_EQ(canvas.At(r, 7), Canvas::Original(r, 7));

  const std::vector<std::int32_t> few(5, 1000);  // fewer: the rest kept
  WriteColumnRow(canvas.Buffer(), 2, few, {50, 0}, false);
  EXPECT_EQ(canvas.At(2, 4), GreySonagraphPixel(4, 1));  // y = Trunc(2 - 1000 * 0.04 / 52)
  EXPECT_EQ(canvas.At(2, 5), Canvas::Original(2, 5));
}

TEST(ColumnSpectrumTest, FlowMovesThePictureDownTwoRowsAndSweepWritesOneRowAtATime) {
  constexpr int kWidth = 12, kHeight = 6;
  const std::vector<std::int32_t> columns(kWidth, 5000);
  const TraceScale scale{30, 0};
  const std::uint32_t grey = GreySonagraphPixel(kHeight, 1);  // y = Trunc(4 - 5000 * 0.04 / 72)

  Canvas flow(kWidth, kHeight);
  std::uint16_t row = 3;
  DrawColumnSonagraph(flow.Buffer(), columns, scale, false, SonaLayout::Flow, row);
  EXPECT_EQ(row, 3);
  for (int c = 0; c < kWidth; ++c) {
    EXPECT_EQ(flow.At(0, c), grey);
    EXPECT_EQ(flow.At(1, c), grey);
    for (int r = 2; r < kHeight; ++r) EXPECT_EQ(flow.At(r, c), Canvas::Original(r - 2, c)) << r << "," << c;
  }
  EXPECT_TRUE(flow.GuardsIntact());

  Canvas sweep(kWidth, kHeight);
  struct Step {
    std::uint16_t row, next;
  };
  for (const Step& step : {Step{3, 4}, Step{5, 0}, Step{9, 0}}) {  // the last row wraps; a row outside writes nothing
    row = step.row;
    DrawColumnSonagraph(sweep.Buffer(), columns, scale, true, SonaLayout::Sweep, row);
    EXPECT_EQ(row, step.next);
  }
  const std::uint32_t colour = ColourSonagraphPixel(kHeight, DbY(5000, DbWindowFor(30, DefaultDbRange), kHeight));
  for (int r = 0; r < kHeight; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      EXPECT_EQ(sweep.At(r, c), r == 3 || r == 5 ? colour : Canvas::Original(r, c)) << r << "," << c;
    }
  }
  EXPECT_TRUE(sweep.GuardsIntact());

  Canvas none(kWidth, kHeight);
  row = 2;
  DrawColumnSonagraph(none.Buffer(), columns, scale, false, SonaLayout::None, row);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(none.pixels, Canvas(kWidth, kHeight).pixels);
}

}  // namespace
}  // namespace tavri
