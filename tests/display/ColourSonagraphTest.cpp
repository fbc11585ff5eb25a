#include "display/ColourSonagraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "core/Fourier.h"
#include "core/SpectrumTrace.h"
#include "display/ColourMap.h"
#include "display/Sonagraph.h"
#include "support/Canvas.h"

namespace tavri {
namespace {

using test::Canvas;

bool IsGrey(std::uint32_t p) {
  return p == (p & 0xFFu) * 0x01010101u;
}
bool IsMapColour(std::uint32_t p) {
  for (std::uint32_t c : InfernoPixels())
    if (c == p) return true;
  return false;
}

// A trace with ragged steps: x advancing by 0..4 (equal x included), y
// anywhere from well above the image to well below it.
Polyline RaggedTrace(std::mt19937& random, int height) {
  Polyline points{};
  std::uniform_int_distribution<int> dx(0, 4), y(-40, height + 40);
  int x = -3;
  for (int i = 1; i <= PointCount; ++i) {
    x += dx(random);
    points[i] = {x, y(random)};
  }
  return points;
}

TEST(ColourSonagraphTest, ColourOfAPointAtEachHeight) {
  constexpr int kHeight = 102;  // base 100
  const auto& map = InfernoPixels();
  struct Case {
    std::int32_t y;
    int index;
  };
  const Case cases[] = {
      {0, 255},                       // the top of the window: the strongest colour
      {-7, 255},                      // above it (a linear trace may go there)
      {1, 252},                       // Trunc(255 * 99 / 100)
      {50, 127},  {99, 2}, {100, 0},  // silence, on the baseline
      {101, 0},                       // below it
      {65536, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourSonagraphPixel(kHeight, c.y), map[c.index]) << c.y;
  // A two-row image has a one-pixel scale and still never divides by zero.
  EXPECT_EQ(ColourSonagraphPixel(2, 0), map[255]);
  EXPECT_EQ(ColourSonagraphPixel(2, 1), map[0]);
}

TEST(ColourSonagraphTest, RowStepsTheHeightBetweenPointsLikeTheGreyWalk) {
  constexpr int kHeight = 102;
  Canvas canvas(10, kHeight);
  Polyline points{};
  points[1] = {2, 100};  // column 0, and columns 1..2 out to the left edge
  points[2] = {6, 0};    // n 3, dy -100, step -33: y 67, 34, 1 in columns 3..5
  points[3] = {7, 0};    // its successor reaches the limit: columns 7..9 take its colour
  for (int i = 4; i <= PointCount; ++i) points[i] = {9, 0};
  WriteColourSonagraphRow(canvas.Buffer(), 4, points, 9);

  const auto& map = InfernoPixels();
  EXPECT_EQ(canvas.At(4, 0), map[0]);
  EXPECT_EQ(canvas.At(4, 1), map[0]);
  EXPECT_EQ(canvas.At(4, 2), map[0]);
  EXPECT_EQ(canvas.At(4, 3), map[84]);
  EXPECT_EQ(canvas.At(4, 4), map[168]);
  EXPECT_EQ(canvas.At(4, 5), map[252]);
  EXPECT_EQ(canvas.At(4, 6), map[255]);  // point 2's own column
  EXPECT_EQ(canvas.At(4, 7), map[255]);
  EXPECT_EQ(canvas.At(4, 9), map[255]);
  EXPECT_EQ(canvas.At(3, 1), 0x01000000u + 3 * 4096u + 1);  // other rows keep
  EXPECT_TRUE(canvas.GuardsIntact());

  // A walk that reaches no point writes nothing, as the grey one.
  Canvas untouched(10, kHeight);
  for (int i = 2; i <= PointCount; ++i) points[i] = {9, 0};
  WriteColourSonagraphRow(untouched.Buffer(), 4, points, 9);
  EXPECT_EQ(untouched.At(4, 0), 0x01000000u + 4 * 4096u);
  EXPECT_EQ(untouched.At(4, 5), 0x01000000u + 4 * 4096u + 5);
}

// The colour sonagraph writes the rows the grey one does, over many
// refreshes of every layout with ragged traces, limits inside and outside
// the image and a sweep row left outside it: where the grey sonagraph wrote
// a row, the colour one has map colours in every column up to the limit
// (the edges included); elsewhere both keep or move the same pixels.
TEST(ColourSonagraphTest, WritesTheRowsOfTheGreySonagraphOutToTheLimit) {
  std::mt19937 random(5);
  for (const SonaLayout layout : {SonaLayout::Flow, SonaLayout::Sweep, SonaLayout::None}) {
    for (const std::int32_t limit : {0, 13, 39, 40, 600}) {
      Canvas grey(40, 9), colour(40, 9);
      const int spanned = std::clamp(limit + 1, 0, 40);  // columns 0..L
      const int moved = layout == SonaLayout::Flow ? std::clamp(limit, 0, 40) : spanned;
      std::uint16_t greyRow = 11, colourRow = 11;  // outside: writes nothing, wraps
      for (int refresh = 0; refresh < 12; ++refresh) {
        const Polyline points = RaggedTrace(random, 9);
        DrawSonagraph(grey.Buffer(), points, limit, layout, greyRow);
        DrawColourSonagraph(colour.Buffer(), points, limit, layout, colourRow);
        ASSERT_EQ(colourRow, greyRow);
        for (int r = 0; r < 9; ++r) {
          bool written = false;
          for (int c = 0; c < 40; ++c) written = written || IsGrey(grey.At(r, c));
          for (int c = 0; c < 40; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c << " limit " << limit << " refresh " << refresh);
            if (c >= spanned) {
              ASSERT_EQ(colour.At(r, c), grey.At(r, c));
            } else if (written) {
              ASSERT_TRUE(IsMapColour(colour.At(r, c)));
            } else if (c < moved) {
              ASSERT_EQ(colour.At(r, c), grey.At(r, c));
            }
          }
        }
        ASSERT_TRUE(colour.GuardsIntact());
      }
    }
  }
}

// A 512-pixel image at Nyquist bandwidth (BinStep 2: points 1 to 255 at
// x = 2..510, the rest at 512): the grey walk leaves columns 1-2 and 510-511
// as they were, white after the mode switch's clear; a colour row covers
// them, in sweep and in flow (whose scroll moves column 511 too).
TEST(ColourSonagraphTest, RowsCoverBothEdgesOfAWhiteImage) {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 3000.0);
  std::array<std::int16_t, BufferSamples> samples{};
  for (auto& sample : samples) sample = static_cast<std::int16_t>(std::lround(noise(random)));
  AnalyserState s;
  s.HalfRate = 4000;
  s.Bandwidth = 4000;
  s.SpecGainLevel = 1;
  FFTMagnitudes(BufferSamples, BinCount, samples.data(), s.Spectrum.data());
  constexpr int kHeight = 120;
  BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {s.SpecGainLevel, 80}, kHeight, s.SpecPoints);
  ASSERT_EQ(s.SpecPoints[1].x, 2);
  ASSERT_EQ(s.SpecPoints[255].x, 510);

  constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
  for (const SonaLayout layout : {SonaLayout::Sweep, SonaLayout::Flow}) {
    std::vector<std::uint32_t> pixels(512 * kHeight, kWhite);
    const PixelBuffer image{pixels.data(), 512, kHeight, 512};
    std::uint16_t row = 0;
    for (int refresh = 0; refresh < 2; ++refresh) DrawColourSonagraph(image, s.SpecPoints, 511, layout, row);
    const int rows = layout == SonaLayout::Flow ? 4 : 2;
    for (int r = 0; r < kHeight; ++r) {
      for (int c : {0, 1, 2, 3, 300, 509, 510, 511}) {
        SCOPED_TRACE(testing::Message() << (layout == SonaLayout::Flow ? "flow " : "sweep ") << r << "," << c);
        if (r < rows) {
          EXPECT_TRUE(IsMapColour(pixels[r * 512 + c]));
        } else {
          EXPECT_EQ(pixels[r * 512 + c], kWhite);
        }
      }
    }
    // Point 1's colour at the left edge, point 255's at the right.
    EXPECT_EQ(pixels[1], ColourSonagraphPixel(kHeight, s.SpecPoints[1].y));
    EXPECT_EQ(pixels[2], ColourSonagraphPixel(kHeight, s.SpecPoints[1].y));
    EXPECT_EQ(pixels[510], ColourSonagraphPixel(kHeight, s.SpecPoints[255].y));
    EXPECT_EQ(pixels[511], ColourSonagraphPixel(kHeight, s.SpecPoints[255].y));
  }

  // The grey rows keep their edges as they were.
  std::vector<std::uint32_t> pixels(512 * kHeight, kWhite);
  WriteSonagraphRow(PixelBuffer{pixels.data(), 512, kHeight, 512}, 0, s.SpecPoints, 511);
  for (int c : {1, 2, 510, 511}) EXPECT_EQ(pixels[c], kWhite) << c;
  EXPECT_NE(pixels[3], kWhite);
}

// The colour index a row gives a tone's column: a sine on bin 64 through the
// real transform and the dB trace at the image's height, 8000 Hz at Nyquist
// bandwidth, so bin 64 lands in column 128.
int ToneIndex(double amplitude, std::uint16_t gain, int dbRange, std::uint32_t* silentColumn) {
  std::array<std::int16_t, BufferSamples> samples{};
  for (int n = 0; n < BufferSamples; ++n) {
    samples[n] =
        static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * 64 * n / BufferSamples)));
  }
  AnalyserState s;
  s.HalfRate = 4000;
  s.Bandwidth = 4000;
  s.SpecGainLevel = gain;
  FFTMagnitudes(BufferSamples, BinCount, samples.data(), s.Spectrum.data());
  Canvas canvas(512, 200);
  BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {s.SpecGainLevel, dbRange}, 200, s.SpecPoints);
  std::uint16_t row = 0;
  DrawColourSonagraph(canvas.Buffer(), s.SpecPoints, 511, SonaLayout::Flow, row);
  EXPECT_EQ(canvas.At(1, 128), canvas.At(0, 128));
  *silentColumn = canvas.At(0, 300);
  const auto& map = InfernoPixels();
  for (int i = 0; i < ColourCount; ++i)
    if (map[i] == canvas.At(0, 128)) return i;
  return -1;
}

TEST(ColourSonagraphTest, ToneColoursFromFullScaleToBeyondTheWindow) {
  struct Case {
    const char* what;
    double amplitude;
    std::uint16_t gain;
    int range;
    int lo, hi;
  };
  const Case cases[] = {
      {"full scale: the top colour", 32767, 1, 80, 255, 255},
      {"full scale above a lowered top: still the top colour", 32767, 100, 80, 255, 255},
      {"-40 dBFS: the middle of 80 dB", 327.67, 1, 80, 126, 128},
      {"-40 dBFS at gain 81, top -40 dBFS: the top colour", 327.67, 81, 80, 254, 255},
      {"-90 dBFS below a 60 dB window: the bottom colour", 1, 1, 60, 0, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t silent = 0;
    const int index = ToneIndex(c.amplitude, c.gain, c.range, &silent);
    EXPECT_GE(index, c.lo) << c.what;
    EXPECT_LE(index, c.hi) << c.what;
    EXPECT_EQ(silent, InfernoPixels().front()) << c.what;  // silence: the bottom colour
  }
}

}  // namespace
}  // namespace tavri
