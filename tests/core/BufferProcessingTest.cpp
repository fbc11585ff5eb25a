/*
 * Tests the buffer-processing routines, each on a fresh AnalyserState with only the fields it
 * reads set. AverageBuffers folds Magnitudes into Spectrum through the per-bin remainders in
 * AvgAccum. SpecToPoints turns Spectrum into the SpecPoints trace, and SineToPoints turns raw
 * samples into WavePoints, optionally starting from a trigger. Expected values are traced by hand,
 * and most of them hinge on results being cut towards zero when they become integers.
 */
#include "core/BufferProcessing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tavri {
namespace {

// The cases fit spectrum = (accum + input) / count and accum = (accum + input) - spectrum, both
// computed before cutting. For count 10 at rest: 8991 + 1000 = 9991, 9991 / 10 = 999.1 -> 999, and
// 9991 - 999.1 = 8991.9 -> 8991, which then repeats.
TEST(AverageBuffersTest, SteadyInputSettles) {
  struct Case {
    std::uint16_t avgCount;
    std::int32_t input;
    int buffers;
    std::int32_t spectrum, accum;
  };
  const Case cases[] = {
      {0, 77, 1, 77, 5},                             // 0 and 1 copy and leave the accumulators alone
      {1, 77, 3, 77, 5},          {2, 1, 20, 0, 0},  // 1/2 is cut to 0 every time
      {2, 3, 20, 2, 2},                              // 3 -> 1.5 -> 2 -> 2.5: settles at 2
      {10, 1000, 200, 999, 8991},                    // a little below the input
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AvgCount " << c.avgCount << ", input " << c.input);
    AnalyserState s;
    s.AvgCount = c.avgCount;
    // Only counts 0 and 1 start from 5, so any write they make to the accumulators would show; the
    // other cases start from zero.
    if (c.avgCount <= 1) s.AvgAccum.fill(5);
    s.Magnitudes.fill(c.input);
    for (int n = 0; n < c.buffers; ++n) AverageBuffers(s);
    for (int i = 0; i < BinCount; ++i) {
      ASSERT_EQ(s.Spectrum[i], c.spectrum) << "bin " << i;
      ASSERT_EQ(s.AvgAccum[i], c.accum) << "bin " << i;
    }
  }
}

// The second call feeds zeros: 300 / 4 = 75 is shown and 225 is kept, so the old buffer fades by a
// quarter per call.
TEST(AverageBuffersTest, NewestBufferWeighsOneOverCountAndBinsStayApart) {
  AnalyserState s;
  s.AvgCount = 4;
  s.Magnitudes[7] = 400;
  s.Magnitudes[300] = 41;
  AverageBuffers(s);
  EXPECT_EQ(s.Spectrum[7], 100);
  EXPECT_EQ(s.AvgAccum[7], 300);
  EXPECT_EQ(s.Spectrum[300], 10);  // 41 / 4 = 10.25
  EXPECT_EQ(s.AvgAccum[300], 30);  // 41 - 10.25 = 30.75, cut
  // Bin 8 got no input and stays 0, so nothing spreads between neighbouring bins.
  EXPECT_EQ(s.Spectrum[8], 0);
  s.Magnitudes.fill(0);
  AverageBuffers(s);
  EXPECT_EQ(s.Spectrum[7], 75);
  EXPECT_EQ(s.AvgAccum[7], 225);
}

class SpecToPointsTest : public testing::Test {
 protected:
  static constexpr int Height = 200;
  static constexpr int Base = Height - 2;
  AnalyserState s_;
};

// The cases fit x = point * BinStep rounded half to even, with BinStep = 2 * HalfRate / Bandwidth.
// Drawing stops before the first x that would reach 511, or after point 510, and later points sit
// on the baseline at that first undrawn x. For 5512/4000, point 185 gives 509.86 -> 510, and point
// 186 gives 512.6 -> 513, which starts the tail.
TEST_F(SpecToPointsTest, BinsDrawnUntilPixel511ThenTheTailDropsToTheBaseline) {
  struct Case {
    std::uint16_t halfRate, bandwidth;
    int lastDrawn;                                 // last point that shows a bin
    int tailX;                                     // x of every later point
    std::vector<std::array<int, 2>> samplePoints;  // (i, x) of drawn points
  };
  const std::vector<Case> cases = {
      {4000, 4000, 255, 512, {{1, 2}, {2, 4}, {128, 256}, {255, 510}}},
      {4000, 2000, 127, 512, {{1, 4}, {100, 400}, {127, 508}}},
      {5512, 4000, 185, 513, {{1, 3}, {2, 6}, {3, 8}, {184, 507}, {185, 510}}},  // BinStep 2.756
      {4000, 8000, 510, 511, {{1, 1}, {255, 255}, {510, 510}}},                  // BinStep 1
      {4000, 16000, 510, 256, {{1, 0}, {2, 1}, {3, 2}, {510, 255}}},             // 0.5: halves to even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.halfRate << "/" << c.bandwidth);
    s_.HalfRate = c.halfRate;
    s_.Bandwidth = c.bandwidth;
    // -99 marks points the call leaves unwritten, and point 0 must keep it.
    s_.SpecPoints.fill({-99, -99});
    SpecToPoints(s_, Height);
    for (const auto& [i, x] : c.samplePoints) EXPECT_EQ(s_.SpecPoints[i].x, x) << "point " << i;
    for (int i = 2; i <= c.lastDrawn; ++i) {
      ASSERT_GE(s_.SpecPoints[i].x, s_.SpecPoints[i - 1].x) << "point " << i;
      ASSERT_LE(s_.SpecPoints[i].x, 511) << "point " << i;
    }
    for (int j = c.lastDrawn + 1; j <= PointCount; ++j) {
      ASSERT_EQ(s_.SpecPoints[j], (Point{c.tailX, Base})) << "point " << j;
    }
    EXPECT_EQ(s_.SpecPoints[0], (Point{-99, -99})) << "point 0 is never written";
  }
}

// The three cases fit y = Base - magnitude * 0.04 / (102 - gain), cut towards zero. Any lift above
// zero therefore moves a point at least one pixel up, and a drop of under one pixel leaves it on
// the base.
TEST_F(SpecToPointsTest, HeightFollowsMagnitudeAndGain) {
  s_.HalfRate = 4000;
  s_.Bandwidth = 4000;
  s_.Spectrum[0] = 123456;
  s_.Spectrum[1] = 999999;
  s_.Spectrum[10] = 1000;
  s_.Spectrum[20] = 2560000;
  s_.Spectrum[30] = -500;

  struct Case {
    std::uint16_t gain;
    int y10;
    int y20;
    int y30;
  };
  const Case cases[] = {
      // scale 0.04 / 101 = 0.000396: 1000 -> 0.4 up; 2560000 -> 1013.9 up, y = -815.9 cut to -815
      {1, Base - 1, -815, Base},
      // scale 0.02, held as a double a hair above 0.02: 1000 lifts by 20.0000000000000004
      // in extended precision, so y = 177.99999... is cut to 177; -500 -> 10 down
      {100, Base - 21, Base - 51200, Base + 10},
      // scale 0.04 / 52 = 0.000769: 1000 -> 0.77 up, cut to one pixel above the base
      {50, Base - 1, Base - 1969, Base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain);
    s_.SpecGainLevel = c.gain;
    SpecToPoints(s_, Height);
    // SpecToPoints writes 1 into these bins of its own input, so the later cases already start
    // from 1 here and must still see it.
    EXPECT_EQ(s_.Spectrum[0], 1);
    EXPECT_EQ(s_.Spectrum[1], 1);
    EXPECT_EQ(s_.SpecPoints[1].y, Base - 1) << "bin 1, forced to 1, lies one pixel above the base";
    EXPECT_EQ(s_.SpecPoints[2].y, Base) << "magnitude 0 lies on the base";
    EXPECT_EQ(s_.SpecPoints[10].y, c.y10);
    EXPECT_EQ(s_.SpecPoints[20].y, c.y20);
    EXPECT_EQ(s_.SpecPoints[30].y, c.y30);
  }
}

class SineToPointsTest : public testing::Test {
 protected:
  static constexpr int Height = 200;
  // Gain 1: ybase = 100 - 0.25 = 99.75, yscale = 0.99 * 64 / 65535 = 0.000966811.
  static int Y(std::int16_t sample) { return static_cast<int>(99.75 - sample * (0.99 * 64.0 / 65535.0)); }
  SineToPointsTest() { s_.WaveGainLevel = 1; }
  AnalyserState s_;
};

// Untriggered, point i sits at x = i and shows sample i. Samples 0 and 511 hold the extreme
// values, and point 0 stays unwritten, so sample 0 is not drawn.
TEST_F(SineToPointsTest, UntriggeredShowsSamples1To511OnePixelApart) {
  std::array<std::int16_t, 512> samples;
  for (int i = 0; i < 512; ++i) samples[i] = static_cast<std::int16_t>((i - 256) * 128);
  samples[0] = 32767;
  samples[511] = -32768;
  s_.WavePoints.fill({-99, -99});
  SineToPoints(s_, samples.data(), Height, false);
  for (int i = 1; i <= PointCount; ++i) {
    ASSERT_EQ(s_.WavePoints[i], (Point{i, Y(samples[i])})) << "point " << i;
  }
  EXPECT_EQ(s_.WavePoints[511].y, 131);  // 99.75 + 31.68
  EXPECT_EQ(s_.WavePoints[0], (Point{-99, -99}));
}

// Sample 3 is 0, so point 3 gives the zero line itself. At height 0 the zero line is -25, so 10000
// gives -1001.48 -> -1001 and -10000 gives 951.48 -> 951.
TEST_F(SineToPointsTest, ScaleAndZeroLineFollowTheGain) {
  std::array<std::int16_t, 512> samples{};
  samples[1] = 10000;
  samples[2] = -10000;
  struct Case {
    std::uint16_t gain;
    int height;
    int y1;
    int y2;
    int zero;
  };
  const Case cases[] = {
      {1, 200, 90, 109, 99},       // 99.75 -+ 9.67
      {100, 200, -901, 1051, 75},  // 75 -+ 976.48
      {100, 50, -976, 976, 0},     // zero line at 25 - 25 = 0
      {100, 0, -1001, 951, -25},   // negative values are cut towards zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain << ", height " << c.height);
    s_.WaveGainLevel = c.gain;
    SineToPoints(s_, samples.data(), c.height, false);
    EXPECT_EQ(s_.WavePoints[1].y, c.y1);
    EXPECT_EQ(s_.WavePoints[2].y, c.y2);
    EXPECT_EQ(s_.WavePoints[3].y, c.zero);
  }
}

// Triggered, the search takes the largest positive value among samples 1 to 255, keeps the first
// one if it repeats, and uses trigger 0 when none is positive. Point k then shows sample trigger +
// k at x = 2k.
TEST_F(SineToPointsTest, TriggeredStartsAfterTheFirstHighestSample) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::int16_t>> set;  // samples other than the fill
    std::int16_t fill;                              // the other samples fall from it in steps of 200
    int trigger;
  };
  const std::vector<Case> cases = {
      {"no positive sample", {{5, -3}, {300, 20000}}, -100, 0},
      {"largest twice: first wins", {{40, 900}, {90, 900}, {60, 899}}, 0, 40},
      {"largest at 255", {{255, 1}}, 0, 255},
      {"beyond 255 is not searched", {{10, 5}, {256, 30000}}, 0, 10},
      {"sample 0 is not searched", {{0, 30000}, {3, 2}}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly 511 samples on the heap: a read of sample 511 shows under ASan.
    std::vector<std::int16_t> samples(511);
    // The fill repeats every 50 samples and peaks at `fill` on multiples of 50. With fill 0, no
    // fill sample is positive, so only the set samples can win.
    for (int i = 0; i < 511; ++i) samples[i] = static_cast<std::int16_t>(c.fill - (i % 50) * 200);
    for (const auto& [at, v] : c.set) samples[at] = v;
    SineToPoints(s_, samples.data(), Height, true);
    for (int k = 1; k <= 255; ++k) {
      // With trigger 255, point 255 reads sample 510, the last one the 511-sample buffer holds.
      ASSERT_EQ(s_.WavePoints[k], (Point{2 * k, Y(samples[c.trigger + k])})) << "point " << k;
    }
    // Points after 255 are parked at x 512 on the zero line, 99.75 cut to 99.
    for (int k = 256; k <= PointCount; ++k) ASSERT_EQ(s_.WavePoints[k], (Point{512, 99})) << "point " << k;
  }
}

}  // namespace
}  // namespace tavri
