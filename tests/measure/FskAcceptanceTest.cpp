// The FSK figures of the measurement on minimodem's signals with added
// noise, fed as the program feeds the step: the 512-point transform of each
// 512-sample buffer at 8000 Hz, the display's magnitudes (averaged in
// spectrum mode, the latest in sonagraph mode), the cursors from the
// program's own peak tracking, and a reading every 0.4 s of signal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "StepFeed.h"
#include "core/BufferProcessing.h"
#include "core/Fourier.h"
#include "core/LongSpectrum.h"
#include "core/PeakTracking.h"
#include "measure/MeasurementStep.h"
#include "support/ToneSignals.h"
#include "support/WavFile.h"

namespace tavri {
namespace {

using Missing = MeasurementFigures::Missing;

constexpr double Rate = 8000;
constexpr double Amplitude = 8192;  // the fixtures' full-scale tones, scaled to leave room for noise
using test::Reading;
using test::ReadingMs;
using Mode = test::Shown;

// A fixture scaled to Amplitude, with white Gaussian noise at snrDb (the
// tones' power over the noise power of the whole band, 0 to 4000 Hz); no
// noise when snrDb is empty.
std::vector<std::int16_t> Noisy(const char* file, std::optional<double> snrDb, unsigned seed = 2024) {
  int rate = 0;
  const auto clean = test::ReadMonoWav(std::string(TAVRI_FIXTURES) + "/" + file, rate);
  EXPECT_EQ(rate, Rate) << file;
  const double peak = static_cast<double>(*std::max_element(clean.begin(), clean.end()));
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, snrDb ? test::NoiseSigma(Amplitude, *snrDb) : 1);
  std::vector<std::int16_t> out(clean.size());
  for (std::size_t n = 0; n < clean.size(); ++n) {
    out[n] = test::Clip(clean[n] * Amplitude / peak + (snrDb ? noise(random) : 0));
  }
  return out;
}

// The step's figures every ReadingMs of signal from fromMs on, with FSK
// tracking and `target`.
std::vector<Reading> Readings(const std::vector<std::int16_t>& samples, Mode mode, const TuningTarget& target,
                              std::int64_t fromMs, int averaging = 4) {
  MeasurementStep step;
  step.SetTargets({.CentreHz = 700}, target);
  return test::ThroughTheProgram(samples, Rate, mode, step,
                                 {.tracking = MeasurementFigures::Kind::Fsk, .averaging = averaging, .fromMs = fromMs});
}

struct Tally {
  int readings = 0;
  int within1 = 0;  // mark and space within 1 Hz
  int within3 = 0;  // within 3 Hz
  int withinGoal = 0;
  int covered = 0;  // both within twice their stated uncertainty
  int onePeak = 0;  // mark and space closer than two bins
  int missing = 0;
  int baudRight = 0;  // 45.45 +- 1 Bd
  double worst = 0;
};

Tally Count(const std::vector<Reading>& readings, double markHz, double spaceHz, double goalHz) {
  Tally t;
  for (const Reading& r : readings) {
    ++t.readings;
    const FskFigures& f = r.figures.Fsk;
    if (!f.Resolved) {
      ++t.missing;
      continue;
    }
    const double error = std::max(std::fabs(f.MarkHz - markHz), std::fabs(f.SpaceHz - spaceHz));
    t.worst = std::max(t.worst, error);
    t.within1 += error <= 1;
    t.within3 += error <= 3;
    t.withinGoal += error <= goalHz;
    t.onePeak += f.ShiftHz < 2 * Rate / BinCount;
    const auto& sigma = r.figures.Sigma;
    t.covered += sigma.MarkHz && sigma.SpaceHz && std::fabs(f.MarkHz - markHz) <= 2 * *sigma.MarkHz &&
                 std::fabs(f.SpaceHz - spaceHz) <= 2 * *sigma.SpaceHz;
    t.baudRight += r.figures.Baud && std::fabs(*r.figures.Baud - 45.45) <= 1;
  }
  return t;
}

struct RttyCase {
  const char* name;
  const char* file;
  double markHz, spaceHz;
  std::optional<double> snrDb;
  Mode mode;
  int averaging;
  double goalHz;      // 95% of readings with mark and space this close
  double withinGoal;  // the share that must be
};

class MinimodemRtty : public testing::TestWithParam<RttyCase> {};

// Readings from the third second on (the smoothing and the keying speed
// settle); each reading must come from two separate peaks, at least 95%
// (or the share the case states) within the goal, at least 90% within twice
// their stated uncertainty, and the keying speed 45.45 +- 1 Bd.
TEST_P(MinimodemRtty, ReadsMarkAndSpace) {
  const RttyCase& c = GetParam();
  const TuningTarget target{.CentreHz = (c.markHz + c.spaceHz) / 2, .ShiftHz = c.spaceHz - c.markHz};
  const auto readings = Readings(Noisy(c.file, c.snrDb), c.mode, target, 3000, c.averaging);
  const Tally t = Count(readings, c.markHz, c.spaceHz, c.goalHz);
  std::printf(
      "%s: %d readings, %d within 1 Hz, %d within 3 Hz, %d within 2 sigma, %d without figures, worst %.2f Hz, "
      "keying speed right in %d\n",
      c.name, t.readings, t.within1, t.within3, t.covered, t.missing, t.worst, t.baudRight);
  ASSERT_GT(t.readings, 40);
  EXPECT_EQ(t.onePeak, 0);
  EXPECT_GE(t.withinGoal, c.withinGoal * t.readings);
  EXPECT_GE(t.covered, 0.9 * t.readings);
  EXPECT_GE(t.baudRight, 0.95 * t.readings);
}

INSTANTIATE_TEST_SUITE_P(
    Snr, MinimodemRtty,
    testing::Values(RttyCase{"Clean", "rtty-45-1415.wav", 1415, 1585, std::nullopt, Mode::Spectrum, 4, 1, 0.95},
                    RttyCase{"Spectrum20", "rtty-45-1415.wav", 1415, 1585, 20, Mode::Spectrum, 4, 1, 0.95},
                    RttyCase{"Spectrum10", "rtty-45-1415.wav", 1415, 1585, 10, Mode::Spectrum, 4, 1, 0.95},
                    RttyCase{"Spectrum0", "rtty-45-1415.wav", 1415, 1585, 0, Mode::Spectrum, 4, 3, 0.95},
                    RttyCase{"Unaveraged10", "rtty-45-1415.wav", 1415, 1585, 10, Mode::Spectrum, 1, 1, 0.95},
                    RttyCase{"Sonagraph20", "rtty-45-1415.wav", 1415, 1585, 20, Mode::Sonagraph, 4, 1, 0.95},
                    RttyCase{"Sonagraph10", "rtty-45-1415.wav", 1415, 1585, 10, Mode::Sonagraph, 4, 1, 0.95},
                    RttyCase{"Sonagraph0", "rtty-45-1415.wav", 1415, 1585, 0, Mode::Sonagraph, 4, 3, 0.95},
                    RttyCase{"WideClean", "rtty-45-850.wav", 1275, 2125, std::nullopt, Mode::Spectrum, 4, 1, 0.95},
                    RttyCase{"Wide10", "rtty-45-850.wav", 1275, 2125, 10, Mode::Spectrum, 4, 1, 0.95},
                    RttyCase{"Wide0", "rtty-45-850.wav", 1275, 2125, 0, Mode::Spectrum, 4, 3, 0.95}),
    [](const auto& info) { return std::string(info.param.name); });

// Bell 103 (300 Bd, 200 Hz shift): its spectrum is one hump without tone
// peaks, so no reading may be a confident wrong one: either right within
// 3 Hz, or plainly missing with its reason. With its known target the
// keyed tones are found: without noise and at 20 dB at least 95% of the
// readings show them, 90% within twice their stated uncertainty.
TEST(MinimodemBell103, IsRightOrSaysWhyNot) {
  struct Case {
    std::optional<double> snrDb;
    double shownShare;  // of the readings, at least
  };
  for (const Case& c : {Case{std::nullopt, 0.95}, Case{20, 0.95}, Case{0, 0}}) {
    const auto readings =
        Readings(Noisy("bell103-300-long.wav", c.snrDb), Mode::Spectrum, {.CentreHz = 1170, .ShiftHz = 200}, 3000);
    ASSERT_GT(readings.size(), 30U);
    int missing = 0, covered = 0;
    for (const Reading& r : readings) {
      const auto& f = r.figures;
      if (f.Fsk.Resolved) {
        EXPECT_NEAR(f.Fsk.MarkHz, 1070, 3) << r.ms;
        EXPECT_NEAR(f.Fsk.SpaceHz, 1270, 3) << r.ms;
        covered += std::fabs(f.Fsk.MarkHz - 1070) <= 2 * f.Sigma.MarkHz.value_or(0) &&
                   std::fabs(f.Fsk.SpaceHz - 1270) <= 2 * f.Sigma.SpaceHz.value_or(0);
      } else {
        ++missing;
        EXPECT_NE(f.Why, Missing::Nothing) << r.ms;
      }
    }
    const auto shown = static_cast<double>(readings.size() - missing);
    EXPECT_GE(shown, c.shownShare * static_cast<double>(readings.size()));
    EXPECT_GE(covered, 0.9 * shown);
    std::printf("Bell 103 at %s dB: %d of %zu readings say why they are missing, %d within twice the uncertainty\n",
                c.snrDb ? std::to_string(static_cast<int>(*c.snrDb)).c_str() : "no noise", missing, readings.size(),
                covered);
  }
}

// On the steady signal at 10 dB the time within 2 Hz of the target grows
// without a restart for at least 10 s, in both modes.
TEST(MinimodemRttyInTune, TimeGrowsWithoutRestart) {
  for (const Mode mode : {Mode::Spectrum, Mode::Sonagraph}) {
    const auto readings = Readings(Noisy("rtty-45-1415.wav", 10), mode, {.CentreHz = 1500, .ShiftHz = 170}, 0);
    double longest = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
      const double before = readings[i - 1].figures.SecondsInTune;
      const double now = readings[i].figures.SecondsInTune;
      if (before > 0) {
        EXPECT_GT(now, before) << "restarted at " << readings[i].ms << " ms";
      }
      longest = std::max(longest, now);
    }
    EXPECT_GE(longest, 10.0);
  }
}

// The stated uncertainty is honest: on generated keyed FSK (1415 / 1585 Hz
// and 1275 / 2125 Hz, 45.45 Bd) at 8000 Hz, through a spectrum of each
// window and length as the resolution choice makes it, at least 90% of the
// readings of each tone lie within twice the stated uncertainty of the
// truth, at every SNR.
struct HonestyCase {
  WindowKind window;
  int length;
};

class FskUncertainty : public testing::TestWithParam<HonestyCase> {};

TEST_P(FskUncertainty, CoversNineTenthsOfTheReadingsWithinTwiceIt) {
  const HonestyCase& c = GetParam();
  struct Pair {
    double markHz, spaceHz;
    int markBin, spaceBin;  // the cursors, on bins of the 512-point transform
  };
  for (const Pair& pair : {Pair{1415, 1585, 91, 101}, Pair{1275, 2125, 82, 136}}) {
    for (const double snr : {0.0, 10.0, 20.0, 30.0}) {
      test::FskSpec spec{.markHz = pair.markHz, .spaceHz = pair.spaceHz, .seconds = 10, .amplitude = 8000};
      spec.sigma = test::NoiseSigma(spec.amplitude, snr);
      const auto samples = test::Fsk(spec);
      MeasurementStep step;
      step.SetTargets({.CentreHz = 700},
                      {.CentreHz = (pair.markHz + pair.spaceHz) / 2, .ShiftHz = pair.spaceHz - pair.markHz});
      const TrackedTones tones = TonesOfBins(
          {.Tracking = MeasurementFigures::Kind::Fsk, .MarkBin = pair.markBin, .SpaceBin = pair.spaceBin}, Rate);
      int readings = 0, covered = 0, shown = 0;
      for (const Reading& r :
           test::ThroughALongSpectrum(samples, Rate, c.length, c.window, step, tones,
                                      {.tracking = MeasurementFigures::Kind::Fsk, .averaging = 0, .fromMs = 3000})) {
        const MeasurementFigures& f = r.figures;
        ++readings;
        if (!f.Fsk.Resolved) continue;
        ++shown;
        covered += std::fabs(f.Fsk.MarkHz - pair.markHz) <= 2 * f.Sigma.MarkHz.value_or(0) &&
                   std::fabs(f.Fsk.SpaceHz - pair.spaceHz) <= 2 * f.Sigma.SpaceHz.value_or(0);
      }
      std::printf(
          "%s %d points, %.0f Hz shift, SNR %2.0f dB: %d of %d shown readings within twice the uncertainty (%d "
          "readings)\n",
          std::string(WindowName(c.window)).c_str(), c.length, pair.spaceHz - pair.markHz, snr, covered, shown,
          readings);
      EXPECT_GT(shown, 0) << snr;
      EXPECT_GE(covered, 0.9 * shown) << pair.markHz << " Hz, " << snr << " dB";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WindowsAndLengths, FskUncertainty,
    testing::Values(HonestyCase{WindowKind::Rectangular, 512}, HonestyCase{WindowKind::Hann, 512},
                    HonestyCase{WindowKind::BlackmanHarris, 512}, HonestyCase{WindowKind::Rectangular, 2048},
                    HonestyCase{WindowKind::Hann, 2048}, HonestyCase{WindowKind::BlackmanHarris, 2048},
                    HonestyCase{WindowKind::Rectangular, 8192}, HonestyCase{WindowKind::Hann, 8192},
                    HonestyCase{WindowKind::BlackmanHarris, 8192}),
    [](const auto& info) {
      std::string name(WindowName(info.param.window));
      std::erase(name, '-');
      return name + std::to_string(info.param.length);
    });

// Mark and space alternating at 50 Bd: the spectrum is lines 25 Hz apart,
// among which the pair's peaks wander by more than a bin; the keyed tones
// must hold once the keying is found (a retune on every wander would lose it).
TEST(FskReversals, KeepTheKeyedTonesWhileTheSpectralPeaksWander) {
  std::vector<std::int16_t> samples(5 * static_cast<std::size_t>(Rate));
  double phase = 0;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    const bool mark = (n * 50 / static_cast<std::size_t>(Rate)) % 2 == 0;
    samples[n] = test::Clip(8000 * std::sin(phase));
    phase += 2 * std::numbers::pi * (mark ? 2125.0 : 2295.0) / Rate;
  }
  const auto readings = Readings(samples, Mode::Spectrum, {.CentreHz = 2210, .ShiftHz = 170}, 3000, 16);
  ASSERT_FALSE(readings.empty());
  for (const Reading& r : readings) {
    const MeasurementFigures& f = r.figures;
    ASSERT_TRUE(f.Fsk.Resolved) << r.ms;
    EXPECT_NEAR(f.Fsk.MarkHz, 2125, 0.2) << r.ms;
    EXPECT_NEAR(f.Fsk.SpaceHz, 2295, 0.2) << r.ms;
    ASSERT_TRUE(f.Baud.has_value()) << r.ms;
    EXPECT_NEAR(*f.Baud, 50, 0.5) << r.ms;
    EXPECT_EQ(f.BaudWhy, Missing::Nothing);
  }
}

// Why figures are missing, as the step says it through a run: the first
// buffers settle; noise alone has no tone; one steady tone has no pair; two
// steady tones are a pair (from the spectrum, with an uncertainty that
// covers them) without keying.
TEST(FskWhy, SaysWhatIsMissing) {
  const auto tones = [](std::initializer_list<double> hz) {
    std::vector<std::int16_t> sum(6 * static_cast<std::size_t>(Rate));
    unsigned seed = 3;
    for (const double f : hz) {
      const auto tone = test::Tone(f, Rate, static_cast<int>(sum.size()), 6000, 0, 0.7 * seed, seed);
      for (std::size_t n = 0; n < sum.size(); ++n) sum[n] = test::Clip(sum[n] + tone[n]);
      ++seed;
    }
    const auto noise = test::Tone(1000, Rate, static_cast<int>(sum.size()), 0, 600, 0, 99);
    for (std::size_t n = 0; n < sum.size(); ++n) sum[n] = test::Clip(sum[n] + noise[n]);
    return sum;
  };
  const TuningTarget target{.CentreHz = 1500, .ShiftHz = 170};
  const auto first = Readings(tones({1415, 1585}), Mode::Spectrum, target, 0);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front().figures.Why, Missing::Settling);

  EXPECT_EQ(Readings(tones({}), Mode::Spectrum, target, 4000).back().figures.Why, Missing::NoTone);
  EXPECT_EQ(Readings(tones({1415}), Mode::Spectrum, target, 4000).back().figures.Why, Missing::NoPair);

  const MeasurementFigures steady = Readings(tones({1415.3, 1585.6}), Mode::Spectrum, target, 4000).back().figures;
  EXPECT_EQ(steady.Why, Missing::Nothing);
  ASSERT_TRUE(steady.Fsk.Resolved);
  ASSERT_TRUE(steady.Sigma.MarkHz && steady.Sigma.SpaceHz && steady.Sigma.ShiftHz && steady.Sigma.CentreHz);
  EXPECT_NEAR(steady.Fsk.MarkHz, 1415.3, 2 * *steady.Sigma.MarkHz);
  EXPECT_NEAR(steady.Fsk.SpaceHz, 1585.6, 2 * *steady.Sigma.SpaceHz);
  EXPECT_LT(*steady.Sigma.MarkHz, 3.0);
  EXPECT_FALSE(steady.Baud.has_value());
  EXPECT_EQ(steady.BaudWhy, Missing::NoKeying);
  ASSERT_TRUE(steady.Sigma.OffsetHz.has_value());
  EXPECT_DOUBLE_EQ(*steady.Sigma.OffsetHz, *steady.Sigma.CentreHz);
}

}  // namespace
}  // namespace tavri
