// The stated uncertainties of the CW pitch and the signal-to-noise ratio (of
// CW tones and FSK pairs) are honest: over generated tones whose truth is
// known, at least 90% of the readings lie within twice the stated standard
// uncertainty of the truth, for every ratio, window and transform length. Each row pools steady and
// slowly keyed tones (on 1 or 3 s, off 1 or 3 s), on a bin of the transform
// and half way between bins, three noise draws each, read every 0.4 s from
// the fourth second (a transform of 8192 points spans a second at 8000 Hz).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "StepFeed.h"
#include "core/WindowFunction.h"
#include "measure/SignalToNoise.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

constexpr double Rate = 8000;
constexpr double Amplitude = 3000;

struct HonestyCase {
  double snrDb;  // in ReferenceBandwidthHz
  WindowKind window;
  int length;
};

struct Coverage {
  int pitchReadings = 0;
  int pitchWithin = 0;
  int snrReadings = 0;
  int snrWithin = 0;
};

class Honesty : public testing::TestWithParam<HonestyCase> {};

TEST_P(Honesty, NinetyPercentOfReadingsWithinTwiceTheStatedUncertainty) {
  const HonestyCase& c = GetParam();
  const double binHz = Rate / c.length;
  const double onBin = 703.125;  // bin 45 of 512 points, so a bin of every longer transform
  Coverage cover;
  for (const double hz : {onBin, onBin + binHz / 2}) {
    for (const double unitS : {0.0, 1.0}) {
      for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto samples = test::Keyed({.rate = Rate,
                                          .hz = hz,
                                          .amplitude = Amplitude,
                                          .sigma = test::NoiseSigmaIn(Amplitude, c.snrDb, Rate, ReferenceBandwidthHz),
                                          .seconds = 8,
                                          .unitS = unitS,
                                          .seed = seed * 7 + static_cast<unsigned>(c.length)});
        for (const auto& r : test::ThroughALongSpectrum(samples, Rate, c.length, c.window, hz)) {
          if (r.ms < 4000) continue;
          const auto& f = r.figures;
          if (f.PitchHz && f.Sigma.PitchHz) {
            ++cover.pitchReadings;
            if (std::fabs(*f.PitchHz - hz) <= 2 * *f.Sigma.PitchHz) ++cover.pitchWithin;
          }
          if (f.SnrDb && f.Sigma.SnrDb) {
            ++cover.snrReadings;
            if (std::fabs(*f.SnrDb - c.snrDb) <= 2 * *f.Sigma.SnrDb) ++cover.snrWithin;
          }
        }
      }
    }
  }
  // 12 runs of 10 readings: most show both figures.
  EXPECT_GE(cover.pitchReadings, 100);
  EXPECT_GE(cover.snrReadings, 100);
  EXPECT_GE(cover.pitchWithin, cover.pitchReadings * 9 / 10);
  EXPECT_GE(cover.snrWithin, cover.snrReadings * 9 / 10);
  const double pitchShare = cover.pitchReadings ? 100.0 * cover.pitchWithin / cover.pitchReadings : 0;
  const double snrShare = cover.snrReadings ? 100.0 * cover.snrWithin / cover.snrReadings : 0;
  RecordProperty("pitch_coverage_percent", std::to_string(pitchShare));
  RecordProperty("snr_coverage_percent", std::to_string(snrShare));
  std::printf("SNR %2.0f dB %-15s %5d points: pitch %5.1f%% of %d, SNR %5.1f%% of %d within 2 sigma\n", c.snrDb,
              std::string(WindowName(c.window)).c_str(), c.length, pitchShare, cover.pitchReadings, snrShare,
              cover.snrReadings);
}

std::vector<HonestyCase> Cases() {
  std::vector<HonestyCase> cases;
  for (const double snr : {0.0, 10.0, 20.0, 30.0}) {
    for (const WindowKind window : {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris}) {
      for (const int length : {512, 2048, 8192}) cases.push_back({snr, window, length});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RatiosWindowsLengths, Honesty, testing::ValuesIn(Cases()), [](const auto& info) {
  std::string window(WindowName(info.param.window));
  std::erase(window, '-');
  return "Snr" + std::to_string(static_cast<int>(info.param.snrDb)) + "_" + window + "_" +
         std::to_string(info.param.length);
});

struct ProgramCase {
  double rate;
  double snrDb;      // in ReferenceBandwidthHz
  bool fsk = false;  // keyed FSK pairs in place of CW tones
};

// The signals of a row, each read from its fourth second: steady and 20 WpM
// keyed tones on a bin (750 Hz) and half way between bins, or 45.45 Bd FSK
// pairs of 170 and 850 Hz shift between bins; three noise draws each.
std::vector<std::vector<std::int16_t>> ProgramSignals(const ProgramCase& c) {
  constexpr double OnBin = 750;
  const double sigma = test::NoiseSigmaIn(Amplitude, c.snrDb, c.rate, ReferenceBandwidthHz);
  std::vector<std::vector<std::int16_t>> signals;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    if (c.fsk) {
      for (const double shift : {170.0, 850.0}) {
        signals.push_back(test::Fsk({.rate = c.rate,
                                     .markHz = 1275.3,
                                     .spaceHz = 1275.3 + shift,
                                     .seconds = 8,
                                     .amplitude = Amplitude,
                                     .sigma = sigma,
                                     .seed = seed * 11}));
      }
      continue;
    }
    for (const double hz : {OnBin, OnBin + c.rate / BinCount / 2}) {
      for (const double unitS : {0.0, 0.06}) {
        signals.push_back(test::Keyed({.rate = c.rate,
                                       .hz = hz,
                                       .amplitude = Amplitude,
                                       .sigma = sigma,
                                       .seconds = 8,
                                       .unitS = unitS,
                                       .seed = seed * 11}));
      }
    }
  }
  return signals;
}

class HonestyThroughTheProgram : public testing::TestWithParam<ProgramCase> {};

// The ratio through the program's own path (the unwindowed 512-point
// transform, 93.75 Hz bins at 48000 Hz) on the row's signals
// (ProgramSignals): at least 90% of the readings from the fourth second lie within twice
// their stated uncertainty of the truth. Between bins at 48000 Hz the
// unwindowed transform's leakage and its image's interfere with a slowly
// turning phase.
TEST_P(HonestyThroughTheProgram, NinetyPercentOfRatiosWithinTwiceTheStatedUncertainty) {
  const ProgramCase& c = GetParam();
  int readings = 0, within = 0;
  double sigmas = 0;
  for (const auto& samples : ProgramSignals(c)) {
    MeasurementStep step;
    const test::Feeding feeding{.tracking = c.fsk ? MeasurementFigures::Kind::Fsk : MeasurementFigures::Kind::Cw};
    for (const auto& r : test::ThroughTheProgram(samples, c.rate, test::Shown::Spectrum, step, feeding)) {
      const auto& f = r.figures;
      if (r.ms < 4000 || !f.SnrDb || !f.Sigma.SnrDb) continue;
      ++readings;
      sigmas += *f.Sigma.SnrDb;
      if (std::fabs(*f.SnrDb - c.snrDb) <= 2 * *f.Sigma.SnrDb) ++within;
    }
  }
  EXPECT_GE(readings, c.fsk ? 50 : 100);
  EXPECT_GE(within, readings * 9 / 10);
  const double share = readings ? 100.0 * within / readings : 0;
  RecordProperty("snr_coverage_percent", std::to_string(share));
  std::printf("%s SNR %2.0f dB at %5.0f Hz: %5.1f%% of %d within 2 sigma, mean sigma %.2f dB\n", c.fsk ? "FSK" : "CW ",
              c.snrDb, c.rate, share, readings, readings ? sigmas / readings : 0);
}

INSTANTIATE_TEST_SUITE_P(RatesAndRatios, HonestyThroughTheProgram,
                         testing::Values(ProgramCase{8000, 0}, ProgramCase{8000, 10}, ProgramCase{8000, 20},
                                         ProgramCase{8000, 30}, ProgramCase{48000, 0}, ProgramCase{48000, 10},
                                         ProgramCase{48000, 20}, ProgramCase{48000, 30}, ProgramCase{8000, 0, true},
                                         ProgramCase{8000, 10, true}, ProgramCase{8000, 20, true},
                                         ProgramCase{8000, 30, true}, ProgramCase{48000, 0, true},
                                         ProgramCase{48000, 10, true}, ProgramCase{48000, 20, true},
                                         ProgramCase{48000, 30, true}),
                         [](const auto& info) {
                           return std::string(info.param.fsk ? "Fsk" : "") + "Snr" +
                                  std::to_string(static_cast<int>(info.param.snrDb)) + "At" +
                                  std::to_string(static_cast<int>(info.param.rate));
                         });

}  // namespace
}  // namespace tavri
