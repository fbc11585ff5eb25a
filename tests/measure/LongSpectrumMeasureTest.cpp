// The measurement on spectra of other transform lengths and windows, made by
// LongSpectrum: the tone estimate's accuracy per window and length, an FSK
// pair that only a longer transform resolves, the signal-to-noise ratio and
// the CSV export of a long spectrum.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/DbScale.h"
#include "core/Fourier.h"
#include "core/LongSpectrum.h"
#include "core/Modes.h"
#include "measure/FskFigures.h"
#include "measure/LongPeaks.h"
#include "measure/MeasurementStep.h"
#include "measure/SignalToNoise.h"
#include "measure/SpectrumCsv.h"
#include "measure/ToneEstimate.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

constexpr double Rate = 48000;

// Bins 0..length/2 of the transform of `samples` (the last `length` of them).
void Transform(LongSpectrum& spectrum, const std::vector<std::int16_t>& samples, int averageCount = 0) {
  spectrum.Clear();
  spectrum.Push(samples.data(), static_cast<int>(samples.size()));
  spectrum.Compute(averageCount);
}

Resolution ResolutionOf(const LongSpectrum& spectrum) {
  return {.HzPerBin = spectrum.HzPerBin(), .Window = spectrum.Window()};
}

int LargestBin(std::span<const double> m) {
  return static_cast<int>(std::max_element(m.begin() + 1, m.end() - 1) - m.begin());
}

std::string Name(WindowKind window) {
  std::string name(WindowName(window));
  std::erase(name, '-');
  return name;
}

// The worst errors over a sweep of a whole bin at two places in the band
// (a tenth and 37% of the way up), with random phases and noise draws.
// snrDb: the sine's power over the noise power of the whole band (0 to
// half the rate), as test::NoiseSigma makes it; a longer transform gathers
// more of the tone into its bin, so the ratio per bin grows with the length.
struct Accuracy {
  double worstBins = 0;   // frequency error in bins
  double worstLevel = 0;  // amplitude error, dB
};

Accuracy Sweep(WindowKind window, int length, double snrDb) {
  LongSpectrum spectrum(length, window, static_cast<std::uint32_t>(Rate));
  const Resolution resolution = ResolutionOf(spectrum);
  const int steps = length > 8192 ? 8 : 20;
  const int draws = length > 8192 ? 2 : 3;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> phase(0, 6.283);
  Accuracy a;
  for (const double place : {0.1, 0.37}) {
    const int bin = static_cast<int>(place * length / 2);
    for (int step = 0; step <= steps; ++step) {
      for (int draw = 0; draw < draws; ++draw) {
        const double hz = (bin + static_cast<double>(step) / steps) * resolution.HzPerBin;
        Transform(spectrum, test::Tone(hz, Rate, length, 8000, test::NoiseSigma(8000, snrDb), phase(random), random()));
        const ToneEstimate e = RefinePeak(spectrum.Bins(), LargestBin(spectrum.Magnitudes()), resolution);
        EXPECT_TRUE(e.Valid);
        a.worstBins = std::max(a.worstBins, std::fabs(e.Hz - hz) / resolution.HzPerBin);
        a.worstLevel = std::max(a.worstLevel, std::fabs(20 * std::log10(e.Amplitude / 8000)));
      }
    }
  }
  return a;
}

struct AccuracyCase {
  WindowKind window;
  int length;
  double goalBins20;  // worst frequency error at 20 dB
  double goalBins0;   // at 0 dB
  double goalDb20;    // worst level error at 20 dB
};

class ToneAccuracy : public testing::TestWithParam<AccuracyCase> {};

// Goals about one and a half times the worst error measured. The
// rectangular rows use the estimator of the analyser's own transform, the
// others the interpolator of the window's main lobe. A longer transform
// gathers more of the tone's power into its bin against the same noise, so
// the error in bins falls with the length; the flat-top, whose flat lobe
// hides where the tone lies, is the least precise in frequency and the best
// in level.
TEST_P(ToneAccuracy, MeetsItsGoalOverAWholeBinAt20And0Db) {
  const AccuracyCase& c = GetParam();
  const Accuracy high = Sweep(c.window, c.length, 20);
  const Accuracy low = Sweep(c.window, c.length, 0);
  const double binHz = Rate / c.length;
  EXPECT_LE(high.worstBins, c.goalBins20);
  EXPECT_LE(low.worstBins, c.goalBins0);
  EXPECT_LE(high.worstLevel, c.goalDb20);
  RecordProperty("worst_bins_20db", std::to_string(high.worstBins));
  RecordProperty("worst_bins_0db", std::to_string(low.worstBins));
  std::printf(
      "%-15s %6d points at 48000 Hz: worst %.4f bin = %.3f Hz (20 dB), %.4f bin = %.3f Hz (0 dB); "
      "level %.3f dB (20 dB)\n",
      std::string(WindowName(c.window)).c_str(), c.length, high.worstBins, high.worstBins * binHz, low.worstBins,
      low.worstBins * binHz, high.worstLevel);
}

INSTANTIATE_TEST_SUITE_P(WindowsAndLengths, ToneAccuracy,
                         testing::Values(AccuracyCase{WindowKind::Rectangular, 512, 0.02, 0.15, 0.3},
                                         AccuracyCase{WindowKind::Hann, 512, 0.025, 0.2, 0.3},
                                         AccuracyCase{WindowKind::BlackmanHarris, 512, 0.03, 0.3, 0.3},
                                         AccuracyCase{WindowKind::FlatTop, 512, 0.1, 1, 0.3},
                                         AccuracyCase{WindowKind::Rectangular, 8192, 0.005, 0.05, 0.1},
                                         AccuracyCase{WindowKind::Hann, 8192, 0.006, 0.06, 0.1},
                                         AccuracyCase{WindowKind::BlackmanHarris, 8192, 0.007, 0.07, 0.1},
                                         AccuracyCase{WindowKind::FlatTop, 8192, 0.025, 0.25, 0.1},
                                         AccuracyCase{WindowKind::Rectangular, 65536, 0.001, 0.01, 0.05},
                                         AccuracyCase{WindowKind::Hann, 65536, 0.003, 0.025, 0.05},
                                         AccuracyCase{WindowKind::BlackmanHarris, 65536, 0.003, 0.03, 0.05},
                                         AccuracyCase{WindowKind::FlatTop, 65536, 0.008, 0.07, 0.05}),
                         [](const auto& info) { return Name(info.param.window) + std::to_string(info.param.length); });

// A 170 Hz pair at 48000 Hz lies 1.8 bins apart in the 512-point transform,
// too close to tell apart; 8192 points put 29 bins between them in every
// window.
class ResolvedPair : public testing::TestWithParam<WindowKind> {};

std::vector<std::int16_t> Pair(int count, unsigned seed) {
  auto a = test::Tone(2125, Rate, count, 8000, test::NoiseSigma(8000, 20), 0.3, seed);
  const auto b = test::Tone(2295, Rate, count, 4000, 0, 1.1);
  for (int n = 0; n < count; ++n) a[n] = test::Clip(a[n] + b[n]);
  return a;
}

TEST(FskPairAt48000, IsOneToneInThe512PointTransform) {
  const auto samples = Pair(BufferSamples, 3);
  Bins magnitudes{};
  ComplexBins bins;
  FFTMagnitudesAndBins(BufferSamples, BinCount, samples.data(), magnitudes.data(), bins.Re.data(), bins.Im.data());
  const FskFigures f = MakeFskFigures(RefinePeak(bins, 23, Rate), RefinePeak(bins, 24, Rate), Rate);
  EXPECT_TRUE(f.Valid);
  EXPECT_FALSE(f.Resolved);
}

TEST_P(ResolvedPair, HasItsToneShiftAndLevelsWith8192Points) {
  LongSpectrum spectrum(8192, GetParam(), static_cast<std::uint32_t>(Rate));
  Transform(spectrum, Pair(8192, 3));
  const Resolution resolution = ResolutionOf(spectrum);
  const auto bin = [&](double hz) { return static_cast<int>(std::lround(hz / resolution.HzPerBin)); };
  const FskFigures f = MakeFskFigures(RefinePeak(spectrum.Bins(), bin(2295), resolution),
                                      RefinePeak(spectrum.Bins(), bin(2125), resolution), resolution);
  ASSERT_TRUE(f.Resolved);
  EXPECT_NEAR(f.MarkHz, 2125, 0.2);
  EXPECT_NEAR(f.SpaceHz, 2295, 0.2);
  EXPECT_NEAR(f.ShiftHz, 170, 0.3);
  EXPECT_NEAR(f.LevelDifferenceDb, 20 * std::log10(2.0), 0.3);
}

INSTANTIATE_TEST_SUITE_P(Windows, ResolvedPair,
                         testing::Values(WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris,
                                         WindowKind::FlatTop),
                         [](const auto& info) { return Name(info.param); });

// The whole step on keyed RTTY at 48000 Hz: the long spectrum follows the
// buffers, the cursors stand where the 512-point tracking puts them (bins 23
// and 24), and the step finds each tone in the long spectrum.
TEST(FskPairAt48000, KeyedRttyThroughTheStepWith8192Points) {
  test::FskSpec s;
  s.rate = Rate;
  s.markHz = 2125;
  s.spaceHz = 2295;
  s.sigma = test::NoiseSigma(s.amplitude, 10);
  s.seconds = 3;
  const auto samples = test::Fsk(s);
  LongSpectrum spectrum(8192, WindowKind::BlackmanHarris, static_cast<std::uint32_t>(Rate));
  MeasurementStep step;
  const TrackedTones tones =
      TonesOfBins({.Tracking = MeasurementFigures::Kind::Fsk, .MarkBin = 23, .SpaceBin = 24}, Rate);
  for (int n = 0; n + BufferSamples <= static_cast<int>(samples.size()); n += BufferSamples) {
    spectrum.Push(samples.data() + n, BufferSamples);
    spectrum.Compute(8);
    const SpectrumView view{.Bins = spectrum.Bins(), .Magnitudes = spectrum.Averaged(), .Res = ResolutionOf(spectrum)};
    step.Buffer(samples.data() + n, BufferSamples, true, view, tones, Rate, static_cast<std::int64_t>(n / 48));
  }
  const MeasurementFigures& f = step.Figures();
  ASSERT_TRUE(f.Fsk.Resolved);
  EXPECT_NEAR(f.Fsk.MarkHz, 2125, 1.0);
  EXPECT_NEAR(f.Fsk.SpaceHz, 2295, 1.0);
  ASSERT_TRUE(f.Baud.has_value());
  EXPECT_NEAR(*f.Baud, 45.45, 1.0);
  ASSERT_TRUE(f.SnrDb.has_value());
}

// Cursors found again in an 8192-point Blackman-Harris spectrum at 48000 Hz
// of tones at 2125 Hz (bin 362.7), 2295 Hz (391.7, half as loud) and 3000 Hz
// (512, twice as loud): on bins of the 512-point transform (93.75 Hz wide)
// or on pixels a few hertz wide.
struct CursorCase {
  const char* name;
  TrackedTones tones;
  int mark;
  int space;
};

class CursorsInALongSpectrum : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorsInALongSpectrum, StandOnTheSpectrumsOwnPeaks) {
  static const std::unique_ptr<LongSpectrum> spectrum = [] {
    auto samples = test::Tone(2125, Rate, 8192, 8000);
    const auto b = test::Tone(2295, Rate, 8192, 4000, 0, 1.0);
    const auto c = test::Tone(3000, Rate, 8192, 16000, 0, 2.0);
    for (int n = 0; n < 8192; ++n) samples[n] = test::Clip(samples[n] + b[n] + c[n]);
    auto s = std::make_unique<LongSpectrum>(8192, WindowKind::BlackmanHarris, static_cast<std::uint32_t>(Rate));
    s->Push(samples.data(), 8192);
    s->Compute(0);
    return s;
  }();
  const CursorCase& c = GetParam();
  const TrackedPeaks found = PeaksInSpectrum(
      c.tones, {.Bins = spectrum->Bins(), .Magnitudes = spectrum->Magnitudes(), .Res = ResolutionOf(*spectrum)});
  EXPECT_EQ(found.MarkBin, c.mark);
  EXPECT_EQ(found.SpaceBin, c.space);
}

constexpr auto Fsk = MeasurementFigures::Kind::Fsk;
constexpr auto Cw = MeasurementFigures::Kind::Cw;

INSTANTIATE_TEST_SUITE_P(
    Cursors, CursorsInALongSpectrum,
    testing::Values(
        // Bins 23 and 24 of 512 points: one tone and its flank there.
        CursorCase{"PairOnNeighbouring512Bins", TonesOfBins({.Tracking = Fsk, .MarkBin = 23, .SpaceBin = 24}, Rate),
                   363, 392},
        CursorCase{"PairOnOne512Bin", TonesOfBins({.Tracking = Fsk, .MarkBin = 24, .SpaceBin = 24}, Rate), 363, 392},
        CursorCase{"CwOnA512Bin", TonesOfBins({.Tracking = Cw, .MarkBin = 23}, Rate), 363, 0},
        // Pixels of 2 Hz: each cursor keeps to its own tone.
        CursorCase{"PairOnPixels", {.Tracking = Fsk, .MarkHz = 2127, .SpaceHz = 2293, .ToleranceHz = 2}, 363, 392},
        CursorCase{"CwOnAPixel", {.Tracking = Cw, .MarkHz = 2296, .ToleranceHz = 2}, 392, 0},
        CursorCase{"NoPeak", TonesOfBins({.Tracking = Cw, .MarkBin = 1}, Rate), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ratio of a tone between bins in white noise, as in the 512-point
// check: (a^2 / 2) / (sigma^2 * 2 * 2500 / rate), whatever the window.
TEST(SignalToNoise, MatchesTheGeneratedRatioInEveryWindowAt8192Points) {
  for (const WindowKind window :
       {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris, WindowKind::FlatTop}) {
    LongSpectrum spectrum(8192, window, static_cast<std::uint32_t>(Rate));
    const Resolution resolution = ResolutionOf(spectrum);
    double sum = 0;
    const int draws = 4;
    for (int d = 0; d < draws; ++d) {
      Transform(spectrum, test::Tone(1000.3 * resolution.HzPerBin, Rate, 8192, 4000, test::NoiseSigma(4000, 0), 0.5,
                                     static_cast<unsigned>(d + 1)));
      const std::array peak{1000};
      const auto snr = SignalToNoiseDb(spectrum.Magnitudes(), peak, resolution);
      ASSERT_TRUE(snr.has_value()) << WindowName(window);
      sum += *snr;
    }
    EXPECT_NEAR(sum / draws, -10 * std::log10(2 * ReferenceBandwidthHz / Rate), 1.0) << WindowName(window);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CsvCase {
  int length;
  WindowKind window;
  const char* windowLine;
  const char* row1;     // bin 1 holds 0.25
  const char* row1000;  // bin 1000 holds a tenth of full scale
};

class LongCsv : public testing::TestWithParam<CsvCase> {};

TEST_P(LongCsv, HasOneRowPerBinAndSaysTheLengthAndWindow) {
  const CsvCase& c = GetParam();
  std::vector<double> magnitudes(static_cast<std::size_t>(c.length / 2 + 1));
  magnitudes[1] = 0.25;
  magnitudes[1000] = FullScaleMagnitude / 10.0;
  const auto lines = Lines(SpectrumCsv(
      {.SampleRate = 48000, .Bandwidth = 24000, .Time = "t", .Length = c.length, .Window = c.window}, magnitudes));
  ASSERT_EQ(lines.size(), 10U + c.length / 2 + 1);
  EXPECT_EQ(lines[6], "time,t");
  EXPECT_EQ(lines[7], "length," + std::to_string(c.length));
  EXPECT_EQ(lines[8], c.windowLine);
  EXPECT_EQ(lines[9], "frequency_hz,magnitude,db");
  EXPECT_EQ(lines[10], "0,0,");
  EXPECT_EQ(lines[11], c.row1);
  EXPECT_EQ(lines[10 + 1000], c.row1000);
  EXPECT_EQ(lines.back(), "24000,0,");
}

INSTANTIATE_TEST_SUITE_P(LengthsAndWindows, LongCsv,
                         testing::Values(CsvCase{8192, WindowKind::Rectangular, "window,rectangular",
                                                 "5.859375,0.25,-150.51", "5859.375,838835.2,-20.00"},
                                         CsvCase{8192, WindowKind::Hann, "window,hann", "5.859375,0.25,-150.51",
                                                 "5859.375,838835.2,-20.00"},
                                         CsvCase{65536, WindowKind::FlatTop, "window,flat-top",
                                                 "0.732421875,0.25,-150.51", "732.421875,838835.2,-20.00"},
                                         CsvCase{2048, WindowKind::BlackmanHarris, "window,blackman-harris",
                                                 "23.4375,0.25,-150.51", "23437.5,838835.2,-20.00"}),
                         [](const auto& info) { return Name(info.param.window) + std::to_string(info.param.length); });

TEST(LongCsv, The512PointRectangularFileHasNoExtraLines) {
  const std::vector<double> magnitudes(257, 1.0);
  const auto lines = Lines(SpectrumCsv({.SampleRate = 8000, .Time = "t"}, magnitudes));
  ASSERT_EQ(lines.size(), 8U + 257U);
  EXPECT_EQ(lines[7], "frequency_hz,magnitude,db");
  EXPECT_EQ(lines[9], "15.625,1,-138.47");
  // A window alone makes it another transform.
  const auto hann = Lines(SpectrumCsv({.SampleRate = 8000, .Time = "t", .Window = WindowKind::Hann}, magnitudes));
  EXPECT_EQ(hann[7], "length,512");
  EXPECT_EQ(hann[8], "window,hann");
}

}  // namespace
}  // namespace tavri
