// FSK figures, drift, tuning meter, signal-to-noise and the spectrum CSV.

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <locale>
#include <random>
#include <sstream>
#include <string>

#include "core/Fourier.h"
#include "core/Modes.h"
#include "measure/DriftMeter.h"
#include "measure/FskFigures.h"
#include "measure/SignalToNoise.h"
#include "measure/SpectrumCsv.h"
#include "measure/TuningMeter.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

ToneEstimate At(double hz, double amplitude) {
  return {.Valid = true, .Hz = hz, .Amplitude = amplitude};
}

TEST(FskFigures, ResolvedPairInEitherOrder) {
  for (const auto& [a, b] :
       {std::pair(At(2295.04, 500), At(2125.01, 1000)), std::pair(At(2125.01, 1000), At(2295.04, 500))}) {
    const auto f = MakeFskFigures(a, b, 8000);
    ASSERT_TRUE(f.Resolved);
    EXPECT_DOUBLE_EQ(f.MarkHz, 2125.01);
    EXPECT_DOUBLE_EQ(f.SpaceHz, 2295.04);
    EXPECT_NEAR(f.CentreHz, 2210.025, 1e-9);
    EXPECT_NEAR(f.ShiftHz, 170.03, 1e-9);
    EXPECT_NEAR(f.LevelDifferenceDb, 20 * std::log10(2.0), 1e-9);
  }
}

TEST(FskFigures, TonesUnderTwoBinsApartAreUnresolved) {
  // 170 Hz at 48000 Hz is 1.8 bins; at 8000 Hz the same pair is resolved.
  const auto f = MakeFskFigures(At(2125, 900), At(2295, 1000), 48000);
  EXPECT_TRUE(f.Valid);
  EXPECT_FALSE(f.Resolved);
  EXPECT_DOUBLE_EQ(f.CentreHz, 2295);  // the stronger tone
  EXPECT_TRUE(MakeFskFigures(At(2125, 900), At(2295, 1000), 8000).Resolved);
  EXPECT_FALSE(MakeFskFigures(At(1000, 1), ToneEstimate{}, 8000).Valid);
}

// The spectrum's keyed pair, pulled inwards, against the keying estimator's
// tones (given in tuned order, here space first).
TEST(FskFigures, PrefersTheKeyedTonesNearTheSpectrumPair) {
  const auto low = At(2129.8, 1000), high = At(2286.6, 900);
  const KeyedTones keyed{At(2295.0, 5000), At(2125.0, 5000)};
  const auto f = MakeFskFigures(low, high, 8000, keyed);
  ASSERT_TRUE(f.Resolved);
  EXPECT_DOUBLE_EQ(f.MarkHz, 2125.0);
  EXPECT_DOUBLE_EQ(f.SpaceHz, 2295.0);
  EXPECT_DOUBLE_EQ(f.ShiftHz, 170.0);
  EXPECT_DOUBLE_EQ(f.LevelDifferenceDb, 0.0);

  // No keyed tones, or one more than a bin (15.6 Hz) from its side: the spectrum's.
  EXPECT_DOUBLE_EQ(MakeFskFigures(low, high, 8000, std::nullopt).MarkHz, 2129.8);
  const KeyedTones elsewhere{At(2125.0, 5000), At(2315.0, 5000)};
  EXPECT_DOUBLE_EQ(MakeFskFigures(low, high, 8000, elsewhere).SpaceHz, 2286.6);
  // A pair the spectrum cannot resolve stays unresolved.
  EXPECT_FALSE(MakeFskFigures(At(2125, 900), At(2295, 1000), 48000, keyed).Resolved);
}

TEST(ToneAverager, WeighsByPowerAndStartsAfreshOnAJump) {
  ToneAverager avg;
  EXPECT_FALSE(avg.Mean().Valid);
  avg.Add(At(1000, 100), 8000);
  avg.Add(At(1010, 10), 8000);  // a buffer the tone mostly missed
  EXPECT_NEAR(avg.Mean().Hz, (1000 * 10000 + 1010 * 100) / 10100.0, 1e-9);
  avg.Add(At(1100, 50), 8000);  // more than two bins away: retuned
  EXPECT_DOUBLE_EQ(avg.Mean().Hz, 1100);
  for (int i = 0; i < ToneAverager::Capacity; ++i) avg.Add(At(1102, 50), 8000);
  EXPECT_DOUBLE_EQ(avg.Mean().Hz, 1102);  // the oldest fell out
}

TEST(DriftMeter, SlopeOverTheWindowInHzPerMinute) {
  DriftMeter meter(30000, 10000);
  std::mt19937 random(5);
  std::normal_distribution<double> jitter(0, 0.3);
  // 700 Hz rising 12 Hz/min, a reading every 64 ms for 20 s.
  for (std::int64_t ms = 0; ms <= 20000; ms += 64) {
    meter.Add(ms, 700 + 12.0 * ms / 60000 + jitter(random));
    if (ms < 10000) {
      EXPECT_FALSE(meter.HzPerMinute().has_value()) << ms;
    }
  }
  ASSERT_TRUE(meter.HzPerMinute().has_value());
  EXPECT_NEAR(*meter.HzPerMinute(), 12, 0.5);
  // Falling after a minute: only the last 30 s count.
  for (std::int64_t ms = 20064; ms <= 90000; ms += 64) meter.Add(ms, 800 - 6.0 * ms / 60000);
  EXPECT_NEAR(*meter.HzPerMinute(), -6, 1e-6);
  meter.Reset();
  EXPECT_FALSE(meter.HzPerMinute().has_value());
}

TEST(TuningMeter, OffsetWithItsSignAndTimeInTune) {
  TuningMeter meter;
  meter.SetTarget({.CentreHz = 700});
  EXPECT_FALSE(meter.OffsetHz().has_value());
  meter.Update(1000, 705.5, 705.5);
  EXPECT_DOUBLE_EQ(*meter.OffsetHz(), 5.5);
  EXPECT_FALSE(meter.InTune());
  meter.Update(2000, 698.2, 698.2);
  EXPECT_NEAR(*meter.OffsetHz(), -1.8, 1e-9);
  meter.Update(4500, 701.9, 701.9);
  EXPECT_DOUBLE_EQ(meter.SecondsInTune(5000), 3.0);
  meter.Update(6000, 702.1, 702.1);  // just out
  EXPECT_EQ(meter.SecondsInTune(6000), 0);
  meter.Update(7000, 700, 700);
  meter.Lost();
  EXPECT_FALSE(meter.OffsetHz().has_value());
  EXPECT_EQ(meter.SecondsInTune(9000), 0);
}

TEST(TuningMeter, FskNeedsBothTonesWithinTwoHertz) {
  TuningMeter meter;
  meter.SetTarget({.CentreHz = 2210, .ShiftHz = 170});
  meter.Update(0, 2296, 2126);  // either order
  EXPECT_DOUBLE_EQ(*meter.OffsetHz(), 1);
  EXPECT_DOUBLE_EQ(*meter.ShiftErrorHz(), 0);
  EXPECT_TRUE(meter.InTune());
  meter.Update(100, 2124, 2299);  // centre +1.5 but space 4 Hz off
  EXPECT_FALSE(meter.InTune());
  EXPECT_DOUBLE_EQ(*meter.ShiftErrorHz(), 5);
}

Bins Transformed(const std::vector<std::int16_t>& block) {
  Bins m{};
  FFTMagnitudes(BufferSamples, BinCount, block.data(), m.data());
  return m;
}

// A tone in white noise: the ratio in 2500 Hz is (a^2 / 2) / (sigma^2 * 2 * 2500 / rate).
// A strong tone between bins leaks into every bin of the unwindowed
// transform and lifts the floor, so the strongest case sits on a bin.
TEST(SignalToNoise, MatchesTheGeneratedRatioInTheStatedBandwidth) {
  for (const double rate : {8000.0, 48000.0}) {
    for (const double snrFullBand : {-10.0, 0.0, 20.0}) {
      const double bin = snrFullBand > 0 ? 64 : 64.3;
      const double sigma = test::NoiseSigma(4000, snrFullBand);
      double sum = 0;
      const int draws = 20;
      for (int d = 0; d < draws; ++d) {
        const auto m = Transformed(test::Tone(bin * rate / BinCount, rate, BufferSamples, 4000, sigma, 0.5, d + 1));
        const std::array peak{64};
        const auto snr = SignalToNoiseDb(m, peak, rate);
        ASSERT_TRUE(snr.has_value());
        sum += *snr;
      }
      const double expected = snrFullBand - 10 * std::log10(2 * ReferenceBandwidthHz / rate);
      EXPECT_NEAR(sum / draws, expected, 1.0) << rate << " " << snrFullBand;
    }
  }
}

TEST(SignalToNoise, NoneWithoutAFloorOrASignal) {
  Bins silent{};
  const std::array peak{64};
  EXPECT_FALSE(SignalToNoiseDb(silent, peak, 8000).has_value());
  Bins flat{};
  flat.fill(100);
  EXPECT_FALSE(SignalToNoiseDb(flat, peak, 8000).has_value());
  // Two peaks sharing a neighbour count it once.
  flat[64] = flat[66] = 10000;
  const std::array pair{64, 66};
  const std::array one{64};
  EXPECT_NEAR(*SignalToNoiseDb(flat, pair, 8000) - *SignalToNoiseDb(flat, one, 8000), 10 * std::log10(2.0), 0.01);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SpectrumCsv, HeaderThenOneRowPerBinUpToHalfTheRate) {
  Bins spectrum{};
  spectrum[3] = 7;
  spectrum[64] = static_cast<std::int32_t>(FullScaleMagnitude);
  spectrum[100] = 838;
  const auto lines = Lines(SpectrumCsv({.SampleRate = 11025,
                                        .Bandwidth = 4000,
                                        .Averaging = 10,
                                        .SpectrumGain = 1,
                                        .WaveformGain = 50,
                                        .TrackMode = TrackFSK,
                                        .Time = "2024-05-01T12:00:00Z"},
                                       spectrum));
  ASSERT_EQ(lines.size(), 8U + 257U);
  EXPECT_EQ(lines[0], "rate_hz,11025");
  EXPECT_EQ(lines[1], "bandwidth_hz,4000");
  EXPECT_EQ(lines[2], "averaging,10");
  EXPECT_EQ(lines[3], "spectrum_gain,1");
  EXPECT_EQ(lines[4], "waveform_gain,50");
  EXPECT_EQ(lines[5], "tracking,FSK");
  EXPECT_EQ(lines[6], "time,2024-05-01T12:00:00Z");
  EXPECT_EQ(lines[7], "frequency_hz,magnitude,db");
  EXPECT_EQ(lines[8], "0,0,");
  EXPECT_EQ(lines[8 + 3], "64.599609375,7,-121.57");
  EXPECT_EQ(lines[8 + 64], "1378.125,8388352,0.00");
  EXPECT_EQ(lines[8 + 100], "2153.3203125,838,-80.01");
  EXPECT_EQ(lines.back(), "5512.5,0,");
}

// A decimal comma in the global C++ locale, and in the C locale when a
// German one is installed.
struct DecimalComma : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SpectrumCsv, DecimalPointUnderAGermanLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  Bins spectrum{};
  spectrum[1] = 1000;
  const std::string csv = SpectrumCsv({.SampleRate = 8000, .TrackMode = TrackCW, .Time = ""}, spectrum);
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(previous);
  const auto lines = Lines(csv);
  EXPECT_EQ(lines[5], "tracking,CW");
  EXPECT_EQ(lines[9], "15.625,1000,-78.47");
}

}  // namespace
}  // namespace tavri
