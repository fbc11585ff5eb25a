// The FSK pair search in a smoothed spectrum, the single-outlier gate and
// the tuning meter's grace for one outlying reading.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/Fourier.h"
#include "measure/FskPairSearch.h"
#include "measure/OutlierGate.h"
#include "measure/SmoothedSpectrum.h"
#include "measure/ToneEstimate.h"
#include "measure/TuningMeter.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

using Missing = MeasurementFigures::Missing;
constexpr double Rate = 8000;

// Buffers of keyed tones in noise (20 dB) into a smoothed spectrum; the
// tone of each buffer given by `tones` (0: that buffer holds noise alone).
SmoothedSpectrum Smoothed(const std::vector<double>& tones) {
  SmoothedSpectrum smoothed;
  unsigned seed = 1;
  for (const double hz : tones) {
    const auto samples = test::Tone(hz > 0 ? hz : 1000, Rate, BufferSamples, hz > 0 ? 8000 : 0,
                                    test::NoiseSigma(8000, 20), 0.3 * seed, seed);
    ++seed;
    Bins magnitudes{};
    ComplexBins bins;
    FFTMagnitudesAndBins(BufferSamples, BinCount, samples.data(), magnitudes.data(), bins.Re.data(), bins.Im.data());
    smoothed.Add(HalfSpectrum(bins), BufferSamples / Rate, 1);
  }
  return smoothed;
}

const Resolution Default = DefaultResolution(Rate);

// Buffers alternating between mark and space, some with the space missing
// altogether: each tone still stands as its own peak, found at the known
// shift; the cursors on one peak and its flank do not mislead it.
TEST(FskPairSearch, FindsKeyedTonesWithOneToneMissingFromABuffer) {
  std::vector<double> tones;
  for (int i = 0; i < 16; ++i) tones.push_back(i % 3 == 2 ? 1585.0 : 1415.0);
  const SmoothedSpectrum s = Smoothed(tones);
  const FskPairHints hints{.MarkHz = 1406, .SpaceHz = 1437, .CentreHz = 1500, .KnownShiftHz = 170};
  const FskPair pair = FindFskPair(s.Power(), Default, 16, hints);
  ASSERT_EQ(pair.Why, Missing::Nothing);
  EXPECT_TRUE(pair.ShiftMatched);
  EXPECT_NEAR(pair.MarkHz, 1415, 1);
  EXPECT_NEAR(pair.SpaceHz, 1585, 1);
  EXPECT_GT(pair.MarkPower, pair.SpacePower);
}

struct MissingCase {
  const char* name;
  std::vector<double> tones;
  double shiftHz;
  Resolution resolution;
  Missing why;
};

class FskPairMissing : public testing::TestWithParam<MissingCase> {};

TEST_P(FskPairMissing, SaysWhy) {
  const MissingCase& c = GetParam();
  const SmoothedSpectrum s = Smoothed(c.tones);
  const FskPair pair = FindFskPair(s.Power(), c.resolution, static_cast<double>(c.tones.size()),
                                   {.CentreHz = 1500, .KnownShiftHz = c.shiftHz});
  EXPECT_EQ(pair.Why, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FskPairMissing,
    testing::Values(MissingCase{"NoiseAlone", std::vector<double>(8, 0.0), 170, Default, Missing::NoTone},
                    MissingCase{"OneTone", std::vector<double>(8, 1415.0), 170, Default, Missing::NoPair},
                    // 170 Hz at 48000 Hz is 1.8 bins of 512 points.
                    MissingCase{"ShiftUnderTwoBins", std::vector<double>(8, 1415.0), 170, DefaultResolution(48000),
                                Missing::TonesTooClose}),
    [](const auto& info) { return std::string(info.param.name); });

// Two tones with a dip too shallow between them are one hump, not a pair.
TEST(FskPairSearch, NeedsADipBetweenTheTones) {
  std::vector<double> power(257, 1.0);
  for (int k = 90; k <= 102; ++k) power[k] = 1000;
  power[92] = power[100] = 1500;  // two maxima on one plateau
  const FskPair pair = FindFskPair(power, Default, 30, {.KnownShiftHz = 125});
  EXPECT_EQ(pair.Why, Missing::NoPair);
  power[96] = 100;  // now a dip to a fifteenth of either
  for (int k = 94; k <= 98; ++k) power[k] = 100;
  const FskPair dipped = FindFskPair(power, Default, 30, {.KnownShiftHz = 125});
  EXPECT_EQ(dipped.Why, Missing::Nothing);
  EXPECT_EQ(dipped.MarkBin, 92);
  EXPECT_EQ(dipped.SpaceBin, 100);
}

TEST(OutlierGate, HoldsBackOneOutlierButFollowsARealChange) {
  OutlierGate gate;
  const auto pass = [&gate](double a, double b) {
    const std::array values{a, b};
    return gate.Pass(values, 1.0);
  };
  EXPECT_TRUE(pass(1415, 1585));
  EXPECT_TRUE(pass(1415.5, 1584.6));
  EXPECT_FALSE(pass(1431, 1585));  // one outlier
  EXPECT_TRUE(pass(1415.2, 1585));
  EXPECT_FALSE(pass(1500, 1670));    // a retuned signal: held back once
  EXPECT_TRUE(pass(1500, 1670));     // then followed
  EXPECT_FALSE(gate.Pass({}, 1.0));  // one missing reading
  EXPECT_TRUE(pass(1500.3, 1670));
  EXPECT_FALSE(gate.Pass({}, 1.0));
  EXPECT_TRUE(gate.Pass({}, 1.0));  // gone for good
  EXPECT_TRUE(pass(1415, 1585));    // back after a gap: nothing to compare
  EXPECT_EQ(gate.Rejected(), 4);
}

TEST(TuningMeter, GraceForgivesOneOutlyingReadingOnly) {
  TuningMeter meter;
  meter.SetTarget({.CentreHz = 1500, .ShiftHz = 170});
  meter.SetGrace(1);
  meter.Update(0, 1415, 1585);
  meter.Update(1000, 1425, 1585);  // one reading 10 Hz off
  EXPECT_DOUBLE_EQ(*meter.OffsetHz(), 5);
  EXPECT_DOUBLE_EQ(meter.SecondsInTune(2000), 2.0);
  meter.Update(2000, 1415.5, 1585);
  meter.Update(3000, 1425, 1585);
  meter.Update(4000, 1425, 1585);  // two in a row: out of tune
  EXPECT_EQ(meter.SecondsInTune(4000), 0);
}

}  // namespace
}  // namespace tavri
