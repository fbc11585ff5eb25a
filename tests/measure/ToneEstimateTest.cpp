// The sub-bin tone estimator on generated tones, and the transform entry
// point that hands out the complex bins.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "core/Fourier.h"
#include "measure/ToneEstimate.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

struct Transformed {
  Bins magnitudes{};
  ComplexBins bins;
};

Transformed Transform(const std::int16_t* samples) {
  Transformed t;
  FFTMagnitudesAndBins(BufferSamples, BinCount, samples, t.magnitudes.data(), t.bins.Re.data(), t.bins.Im.data());
  return t;
}

int LargestBin(const Bins& m) {
  return static_cast<int>(std::max_element(m.begin() + 1, m.begin() + BinCount / 2) - m.begin());
}

TEST(FFTMagnitudesAndBins, GivesTheSameMagnitudesAsFFTMagnitudes) {
  for (const double hz : {1000.0, 1234.5, 3999.0}) {
    const auto block = test::Tone(hz, 8000, BufferSamples, 20000, 300);
    Bins expected{};
    FFTMagnitudes(BufferSamples, BinCount, block.data(), expected.data());
    const auto t = Transform(block.data());
    EXPECT_EQ(t.magnitudes, expected) << hz;
    for (int k = 0; k < BinCount; ++k) {
      ASSERT_EQ(t.magnitudes[k], std::lround(std::hypot(t.bins.Re[k], t.bins.Im[k]))) << k;
    }
  }
}

// The worst error over a sweep of a whole bin (41 offsets) at four places in
// the band, five noise draws and random phases each.
double WorstErrorHz(double rate, double snrDb) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> phase(0, 6.283);
  double worst = 0;
  for (const int bin : {20, 64, 130, 200}) {
    for (int step = 0; step <= 40; ++step) {
      for (int draw = 0; draw < 5; ++draw) {
        const double hz = (bin + step / 40.0) * rate / BinCount;
        const auto block =
            test::Tone(hz, rate, BufferSamples, 8000, test::NoiseSigma(8000, snrDb), phase(random), random());
        const auto t = Transform(block.data());
        const auto e = RefinePeak(t.bins, LargestBin(t.magnitudes), rate);
        EXPECT_TRUE(e.Valid);
        worst = std::max(worst, std::fabs(e.Hz - hz));
      }
    }
  }
  return worst;
}

TEST(ToneEstimate, MeetsItsAccuracyGoalOverAWholeBin) {
  const double at8000High = WorstErrorHz(8000, 20);
  const double at8000Low = WorstErrorHz(8000, 0);
  EXPECT_LE(at8000High, 1.0);
  EXPECT_LE(at8000Low, 3.0);
  // The bin is six times as wide at 48000 Hz; the figures scale with it.
  const double at48000High = WorstErrorHz(48000, 20);
  const double at48000Low = WorstErrorHz(48000, 0);
  EXPECT_LE(at48000High, 6.0);
  EXPECT_LE(at48000Low, 18.0);
  RecordProperty("worst_hz_8000_20db", std::to_string(at8000High));
  RecordProperty("worst_hz_8000_0db", std::to_string(at8000Low));
  RecordProperty("worst_hz_48000_20db", std::to_string(at48000High));
  RecordProperty("worst_hz_48000_0db", std::to_string(at48000Low));
  std::printf("worst error, Hz: 8000 Hz %.3f (20 dB) %.3f (0 dB); 48000 Hz %.3f (20 dB) %.3f (0 dB)\n", at8000High,
              at8000Low, at48000High, at48000Low);
}

struct CleanCase {
  const char* name;
  double bins;  // tone position in bins
  double rate;
  double toleranceHz;
};

class CleanTone : public testing::TestWithParam<CleanCase> {};

// Noise-free tones across the band: on a bin, at the bin edge (half-way),
// near DC and near half the rate, where the mirror image of the real tone
// interferes (within two bins of either end the error grows to about 1 Hz).
TEST_P(CleanTone, IsEstimatedWithItsAmplitude) {
  const auto& c = GetParam();
  const double hz = c.bins * c.rate / BinCount;
  const auto block = test::Tone(hz, c.rate, BufferSamples, 16000, 0, 0.4);
  const auto t = Transform(block.data());
  const auto e = RefinePeak(t.bins, static_cast<int>(std::lround(c.bins)), c.rate);
  ASSERT_TRUE(e.Valid);
  EXPECT_NEAR(e.Hz, hz, c.toleranceHz);
  EXPECT_NEAR(e.Amplitude, 16000, 16000 * 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CleanTone,
    testing::Values(CleanCase{"OnABin", 100.0, 8000, 0.05}, CleanCase{"QuarterBin", 100.25, 8000, 0.05},
                    CleanCase{"BinEdge", 100.5, 8000, 0.05}, CleanCase{"JustBelowEdge", 100.49, 8000, 0.05},
                    CleanCase{"ThreeQuarters", 100.75, 8000, 0.05}, CleanCase{"NearDc", 3.3, 8000, 0.5},
                    CleanCase{"SecondBin", 2.5, 8000, 1.0}, CleanCase{"NearTop", 253.6, 8000, 0.5},
                    CleanCase{"TopBin", 254.5, 8000, 1.5}, CleanCase{"At11025", 77.37, 11025, 0.1},
                    CleanCase{"At48000", 12.8, 48000, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneEstimate, TwoTonesFourBinsApartAreEachEstimated) {
  // 1275 and 1337.5 Hz at 8000 Hz: 4 bins apart, equal strength.
  auto a = test::Tone(1275, 8000, BufferSamples, 8000);
  const auto b = test::Tone(1337.5 + 3.1, 8000, BufferSamples, 8000, 0, 1.0);
  for (int n = 0; n < BufferSamples; ++n) a[n] = test::Clip(a[n] + b[n]);
  const auto t = Transform(a.data());
  const auto low = RefinePeak(t.bins, 82, 8000);
  const auto high = RefinePeak(t.bins, 86, 8000);
  ASSERT_TRUE(low.Valid && high.Valid);
  EXPECT_NEAR(low.Hz, 1275, 3);
  EXPECT_NEAR(high.Hz, 1340.6, 3);
}

TEST(ToneEstimate, RefusesBinsWithoutNeighboursAndEmptyBins) {
  ComplexBins silent;
  EXPECT_FALSE(EstimateTone(silent, 100, 8000).Valid);
  const auto block = test::Tone(15.625, 8000, BufferSamples, 8000);
  const auto t = Transform(block.data());
  EXPECT_FALSE(EstimateTone(t.bins, 0, 8000).Valid);
  EXPECT_FALSE(EstimateTone(t.bins, 256, 8000).Valid);
  // RefinePeak keeps to bins 1..255.
  EXPECT_TRUE(RefinePeak(t.bins, 0, 8000).Valid);
}

}  // namespace
}  // namespace tavri
