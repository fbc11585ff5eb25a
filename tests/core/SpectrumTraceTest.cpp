/*
 * Tests BuildSpectrumTrace, which turns a Bins spectrum into a Polyline for a half rate,
 * bandwidth, gain, dB range and height. With a dB range of 0 its points must match those
 * SpecToPoints writes into the state; with a dB range each point keeps the linear trace's x and
 * takes the DbY height of its bin. A real transform of two tones then checks the dB scale end to
 * end through FFTMagnitudes and AverageBuffers.
 */
#include "core/SpectrumTrace.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "core/BufferProcessing.h"
#include "core/DbScale.h"
#include "core/Fourier.h"
#include "core/Numeric.h"
#include "core/Scales.h"

namespace tavri {
namespace {

// A half rate and bandwidth pair; its BinStep sets how many pixels apart consecutive bins are
// drawn.
struct Geometry {
  std::uint16_t halfRate;
  std::uint16_t bandwidth;
};
// Bin steps from 0.33 (a narrow bandwidth) through 1 and 2 to 2.0 at
// Nyquist bandwidths, and a bandwidth above Nyquist.
constexpr Geometry kGeometries[] = {
    {4000, 4000}, {4000, 1024},   {24000, 24000}, {24000, 6000},
    {5512, 2756}, {11025, 11025}, {22050, 3000},  {4000, 9000},
};

// Fills every bin with an independent uniform value in 0..top from the caller's generator, so a
// fixed seed repeats the whole run.
Bins RandomSpectrum(std::mt19937& random, std::int32_t top) {
  Bins bins{};
  std::uniform_int_distribution<std::int32_t> value(0, top);
  for (auto& b : bins) b = value(random);
  return bins;
}

TEST(SpectrumTraceTest, LinearTraceIsTheLiveTraceForAnyGeometryAndGain) {
  std::mt19937 random(7);
  for (const Geometry& g : kGeometries) {
    for (std::uint16_t gain : {1, 50, 100}) {
      for (int height : {101, 508}) {
        AnalyserState s;
        s.HalfRate = g.halfRate;
        s.Bandwidth = g.bandwidth;
        s.SpecGainLevel = gain;
        s.Spectrum = RandomSpectrum(random, 2'000'000);
        // Copied before SpecToPoints runs, since the next test shows bins 0 and 1 of the state's
        // spectrum at 1 afterwards; BuildSpectrumTrace gets the values as they were.
        const Bins values = s.Spectrum;
        SpecToPoints(s, height);

        Polyline built{};
        BuildSpectrumTrace(values, g.halfRate, g.bandwidth, {gain, 0}, height, built);
        for (int i = 1; i <= PointCount; ++i) {
          ASSERT_EQ(built[i], s.SpecPoints[i])
              << "point " << i << " halfRate " << g.halfRate << " bw " << g.bandwidth << " gain " << gain;
        }
      }
    }
  }
}

TEST(SpectrumTraceTest, DbTraceKeepsTheGeometryAndTakesEachBinsDbHeight) {
  std::mt19937 random(11);
  for (const Geometry& g : kGeometries) {
    AnalyserState s;
    s.HalfRate = g.halfRate;
    s.Bandwidth = g.bandwidth;
    s.SpecGainLevel = 30;
    s.Spectrum = RandomSpectrum(random, 9'000'000);
    SpecToPoints(s, 300);  // as each buffer: the linear trace flattens bins 0 and 1
    const Polyline linear = s.SpecPoints;
    BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {s.SpecGainLevel, 100}, 300, s.SpecPoints);

    EXPECT_EQ(s.Spectrum[0], 1);
    EXPECT_EQ(s.Spectrum[1], 1);
    const DbWindow window = DbWindowFor(30, 100);
    const double step = BinStep(g.halfRate, g.bandwidth);
    bool drawing = true;  // bins drawn while x <= 511 and i <= 510
    for (int i = 1; i <= PointCount; ++i) {
      ASSERT_EQ(s.SpecPoints[i].x, linear[i].x) << i;
      // Once false, drawing stays false: a bin is drawn only while i is at most 510 and Round(i ×
      // step) at most 511. For {4000, 1024} the step is 7.8125, so i = 65 lands on 508 and is
      // drawn, i = 66 lands on 516 and every point from there sits at 298.
      drawing = drawing && i <= 510 && Round(i * static_cast<Extended>(step)) <= 511;
      const std::int32_t expected = drawing ? DbY(s.Spectrum[i], window, 300) : 298;
      ASSERT_EQ(s.SpecPoints[i].y, expected) << "point " << i << " halfRate " << g.halfRate;
    }
  }
}

TEST(SpectrumTraceTest, TwoTonesFortyDbApartBothStandClearOfTheFloorInDb) {
  // Tones centred on bins 40 and 120 of a real transform: -6 dBFS and
  // -46 dBFS. At 8000 Hz with Nyquist bandwidth a bin is two pixels.
  std::array<std::int16_t, BufferSamples> samples{};
  // Both sines complete whole numbers of cycles over the buffer, 40 and 120, so each falls exactly
  // on a bin; amplitudes 16384 and 163.84 differ by a factor of 100, which is 40 dB.
  for (int n = 0; n < BufferSamples; ++n) {
    const double t = 2 * std::numbers::pi * n / BufferSamples;
    samples[n] = static_cast<std::int16_t>(std::lround(16384 * std::sin(40 * t) + 163.84 * std::sin(120 * t)));
  }
  AnalyserState s;
  s.HalfRate = 4000;
  s.Bandwidth = 4000;
  s.SpecGainLevel = 1;
  FFTMagnitudes(BufferSamples, BinCount, samples.data(), s.Magnitudes.data());
  // The trace is built from s.Spectrum after AverageBuffers, with gain 1 and an 80 dB range.
  AverageBuffers(s);
  constexpr int kHeight = 322;  // base 320: 4 pixels per dB over 80 dB
  BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {s.SpecGainLevel, 80}, kHeight, s.SpecPoints);

  // At 4 pixels per dB the -6 dBFS tone should sit about 24 pixels below the top and the -46 dBFS
  // tone 160 pixels lower; with a step of 2, point i carries bin i.
  const std::int32_t strong = s.SpecPoints[40].y;
  const std::int32_t weak = s.SpecPoints[120].y;
  EXPECT_NEAR(strong, 6 * 4, 1);
  EXPECT_NEAR(weak - strong, 40 * 4, 2);
  EXPECT_LT(weak, 320 - 100);                // far above the floor
  // Bin 80, midway between the tones, must lie more than 40 pixels, 10 dB, below the weak tone.
  EXPECT_GT(s.SpecPoints[80].y, weak + 40);  // between them: floor
}

}  // namespace
}  // namespace tavri
