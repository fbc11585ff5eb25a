/*
 * Checks the decibel scale. MagnitudeDbfs gives a transform magnitude in dB relative to
 * FullScaleMagnitude, and DbWindowFor places a window of rangeDb decibels whose top falls as the
 * gain rises. DbLevel maps a magnitude to 0..1 across that window. DbY, or a prebuilt
 * DbPixelScale, turns the level into a pixel row whose base is height - 2. Expectations come from
 * real transform output and from an extended-precision form of the same formula.
 */
#include "core/DbScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/AnalyserState.h"
#include "core/Fourier.h"

namespace tavri {
namespace {

constexpr int kHeight = 102;  // base 100: one pixel per percent of the window

// The magnitude at `dbfs`, rounded to an integer as the transform gives it.
std::int32_t MagnitudeAt(double dbfs) {
  // Inverts 20 * log10, so MagnitudeAt(0) is FullScaleMagnitude.
  return static_cast<std::int32_t>(std::lround(FullScaleMagnitude * std::pow(10.0, dbfs / 20)));
}

// The magnitudes FFTMagnitudes gives for a sine of `amplitude` centred on `bin`.
std::array<std::int32_t, BinCount> SineMagnitudes(double amplitude, int bin) {
  std::array<std::int16_t, BufferSamples> samples{};
  for (int n = 0; n < BufferSamples; ++n) {
    samples[n] =
        static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * bin * n / BufferSamples)));
  }
  std::array<std::int32_t, BinCount> magnitudes{};
  FFTMagnitudes(BufferSamples, BinCount, samples.data(), magnitudes.data());
  return magnitudes;
}

TEST(DbScaleTest, FullScaleIsTheBinOfAFullScaleSineFromTheTransform) {
  struct Case {
    double amplitude;
    double dbfs;
  };
  // Each tenfold drop in amplitude lowers the bin by 20 dB, and an amplitude of 32767 lands within
  // 0.1 dB of 0 dBFS.
  const Case cases[] = {{32767, 0}, {3276.7, -20}, {327.67, -40}, {32.767, -60}};
  for (const Case& c : cases) {
    const auto magnitudes = SineMagnitudes(c.amplitude, 37);
    EXPECT_NEAR(MagnitudeDbfs(magnitudes[37]), c.dbfs, 0.1) << c.amplitude;
  }
}

TEST(DbScaleTest, LevelsInDbfs) {
  EXPECT_DOUBLE_EQ(MagnitudeDbfs(8388352), 0.0);
  EXPECT_NEAR(MagnitudeDbfs(838835), -20.0, 1e-5);
  EXPECT_NEAR(MagnitudeDbfs(1), -138.4735, 1e-4);  // the smallest non-zero bin
  EXPECT_EQ(MagnitudeDbfs(0), -INFINITY);
  EXPECT_EQ(MagnitudeDbfs(-5), -INFINITY);
}

TEST(DbScaleTest, TheGainLowersTheTopHalfADecibelAStep) {
  struct Case {
    std::uint16_t gain;
    double top;
  };
  // The cases fit top = -(gain - 1) / 2, so gain 0 sits half a decibel above full scale; the range
  // passes through unchanged.
  for (const Case& c : {Case{1, 0}, Case{2, -0.5}, Case{21, -10}, Case{100, -49.5}, Case{0, 0.5}}) {
    const DbWindow window = DbWindowFor(c.gain, 80);
    EXPECT_DOUBLE_EQ(window.topDbfs, c.top) << c.gain;
    EXPECT_DOUBLE_EQ(window.rangeDb, 80) << c.gain;
  }
}

TEST(DbScaleTest, TraceHeightOverTheWindow) {
  struct Case {
    const char* what;
    std::uint16_t gain;
    int range;
    std::int32_t magnitude;
    std::int32_t y;
  };
  // Rows are cut towards zero, so test levels sit 0.3 dB inside a row. At range 80, -40.3 dBFS
  // gives level 39.7 / 80 = 0.49625 and y = 100 - 49.625 = 50.375 -> 50.
  const Case cases[] = {
      {"full scale at the top", 1, 80, MagnitudeAt(0), 0},
      {"beyond full scale clamps to the top", 1, 80, 2'000'000'000, 0},
      {"0.3 dB under the top", 1, 80, MagnitudeAt(-0.3), 0},
      {"middle of 80 dB", 1, 80, MagnitudeAt(-40.3), 50},
      {"just above the bottom", 1, 80, MagnitudeAt(-79.7), 99},
      {"beyond the bottom clamps to it", 1, 80, MagnitudeAt(-95), 100},
      {"silence on the bottom", 1, 80, 0, 100},
      {"negative magnitude is silence", 1, 80, -3, 100},
      {"60 dB range, near its bottom", 1, 60, MagnitudeAt(-59.7), 99},
      {"120 dB range, middle", 1, 120, MagnitudeAt(-60.6), 50},
      {"120 dB range, one step shows the smallest bin", 1, 120, 1, 100},
      {"gain 21: top at -10 dBFS, full scale clamps", 21, 80, MagnitudeAt(0), 0},
      {"gain 21: -30.3 dBFS a quarter down", 21, 80, MagnitudeAt(-30.3), 25},
      {"gain 100: -49.5 dBFS at the top", 100, 80, MagnitudeAt(-49.8), 0},
      {"gain 100: -129.2 dBFS near the bottom", 100, 80, MagnitudeAt(-89.7 - 39.5), 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DbY(c.magnitude, DbWindowFor(c.gain, c.range), kHeight), c.y) << c.what;
  }
}

// The trace's quick double-precision path must give the pixel of the
// extended-precision formula for every magnitude, edges of pixels included.
TEST(DbScaleTest, TraceHeightMatchesTheExtendedFormulaEverywhere) {
  for (const int height : {102, 508}) {
    for (const std::uint16_t gain : {1, 37, 100}) {
      for (const int range : DbRanges) {
        const DbWindow window = DbWindowFor(gain, range);
        // The scale is built once per window and height, then reused for every magnitude below.
        const DbPixelScale pixels(window, height);
        const long double base = height - 2;
        const long double bottom = static_cast<long double>(window.topDbfs) - range;
        // Each step grows m by about 0.1 percent, under 0.01 dB, from the smallest bin to well
        // past full scale.
        for (std::int64_t m = 1; m < 2'100'000'000; m += 1 + m / 1000) {
          // 8388352 is the magnitude that MagnitudeDbfs puts at 0 dBFS.
          const long double dbfs = 20 * std::log10(static_cast<long double>(m) / 8388352.0L);
          const long double level = std::clamp<long double>((dbfs - bottom) / range, 0, 1);
          const auto expected = static_cast<std::int32_t>(base - level * base);
          ASSERT_EQ(pixels.Y(static_cast<std::int32_t>(m)), expected)
              << "m " << m << " gain " << gain << " range " << range << " height " << height;
        }
      }
    }
  }
}

TEST(DbScaleTest, LevelIsMonotonicAndStaysWithinTheWindow) {
  const DbWindow window = DbWindowFor(1, 100);
  double previous = 0;
  // m grows by half each step and passes full scale before 20 million, so the last level must have
  // clamped to 1.
  for (std::int32_t m = 0; m < 20'000'000; m = m * 3 / 2 + 1) {
    const double level = DbLevel(m, window);
    EXPECT_GE(level, previous) << m;
    EXPECT_GE(level, 0.0);
    EXPECT_LE(level, 1.0);
    previous = level;
  }
  EXPECT_EQ(previous, 1.0);
}

TEST(DbScaleTest, OnlyTheOfferedRangesAreRanges) {
  for (int range : DbRanges) EXPECT_TRUE(IsDbRange(range)) << range;
  // Values near a valid range, zero and negatives are all refused.
  for (int range : {0, -80, 59, 61, 90, 200}) EXPECT_FALSE(IsDbRange(range)) << range;
  EXPECT_TRUE(IsDbRange(DefaultDbRange));
}

}  // namespace
}  // namespace tavri
