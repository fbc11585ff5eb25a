// The CW pitch, its drift and the signal-to-noise ratio through the whole
// step as the program feeds it, read every 0.4 s: Morse from ebook2cw and
// unixcw (fixtures/README.md), and generated carriers and keyed tones in
// white or low-passed noise whose truth is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BandNoise.h"
#include "SnrReadings.h"
#include "StepFeed.h"
#include "measure/MeasurementStep.h"
#include "measure/SignalToNoise.h"
#include "support/ToneSignals.h"
#include "support/WavFile.h"

namespace tavri {
namespace {

using Missing = MeasurementFigures::Missing;
using test::Shown;

struct FixtureCase {
  const char* file;
  double hz;  // the pitch the program was told
  Shown shown;
  const char* name;
};

class CwFixture : public testing::TestWithParam<FixtureCase> {};

// Every reading either shows the pitch within 0.5 Hz or is empty and says
// why (settling at the start, no tone in a long pause); most readings past
// the first second show it. 500 Hz lies on a bin of the 512-point transform
// at 8000 Hz, 700 and 900 Hz between bins.
TEST_P(CwFixture, EveryReadingWithinHalfAHertz) {
  const FixtureCase& c = GetParam();
  int rate = 0;
  const auto samples = test::ReadMonoWav(std::string(TAVRI_FIXTURES) + "/" + c.file, rate);
  ASSERT_EQ(rate, 8000);
  const auto readings = test::ThroughTheProgram(samples, rate, c.shown);
  ASSERT_GT(readings.size(), 10U);
  double worst = 0;
  int shown = 0;
  int later = 0;
  for (const auto& r : readings) {
    const auto& f = r.figures;
    if (f.PitchHz) {
      ++shown;
      worst = std::max(worst, std::fabs(*f.PitchHz - c.hz));
      EXPECT_NEAR(*f.PitchHz, c.hz, 0.5) << r.ms << " ms";
      EXPECT_EQ(f.Why, Missing::Nothing);
      ASSERT_TRUE(f.Sigma.PitchHz.has_value()) << r.ms;
      EXPECT_GT(*f.Sigma.PitchHz, 0);
    } else {
      EXPECT_TRUE(f.Why == Missing::Settling || f.Why == Missing::NoTone) << r.ms << " ms";
    }
    if (r.ms >= 1500) ++later;
  }
  EXPECT_GE(shown, later * 8 / 10) << "readings with a pitch after the first 1.5 s";
  RecordProperty("worst_pitch_error_hz", std::to_string(worst));
  std::printf("%-18s %-9s: %d of %zu readings with a pitch, worst error %.3f Hz\n", c.file,
              c.shown == Shown::Spectrum ? "spectrum" : "sonagraph", shown, readings.size(), worst);
}

INSTANTIATE_TEST_SUITE_P(Ebook2cwAndUnixcw, CwFixture,
                         testing::Values(FixtureCase{"cw-500.wav", 500, Shown::Spectrum, "Ebook2cw500"},
                                         FixtureCase{"cw-700.wav", 700, Shown::Spectrum, "Ebook2cw700"},
                                         FixtureCase{"cw-900-noise.wav", 900, Shown::Spectrum, "Ebook2cw900InNoise"},
                                         FixtureCase{"unixcw-500.wav", 500, Shown::Spectrum, "Unixcw500"},
                                         FixtureCase{"unixcw-700.wav", 700, Shown::Spectrum, "Unixcw700"},
                                         FixtureCase{"unixcw-900.wav", 900, Shown::Spectrum, "Unixcw900"},
                                         FixtureCase{"cw-700.wav", 700, Shown::Sonagraph, "Ebook2cw700Sonagraph"},
                                         FixtureCase{"cw-900-noise.wav", 900, Shown::Sonagraph,
                                                     "Ebook2cw900InNoiseSonagraph"},
                                         FixtureCase{"unixcw-700.wav", 700, Shown::Sonagraph, "Unixcw700Sonagraph"}),
                         [](const auto& info) { return std::string(info.param.name); });

using test::Noise;
using test::SigmaForSnr;
using test::WithNoise;

struct DriftCase {
  const char* name;
  double unitS;  // 0: a steady carrier
  double hzPerMinute;
  double snrDb;  // in 2500 Hz
  double within;
};

class CwDrift : public testing::TestWithParam<DriftCase> {};

// 30 s of a tone between bins (700.3 Hz at 8000 Hz): no drift is shown before
// the tenth second (too little time to tell), and every drift shown from
// then on lies within `within` of the truth, so never with the wrong sign;
// by the end one is shown.
TEST_P(CwDrift, ReadsTheTrueDriftOnceSettled) {
  const DriftCase& c = GetParam();
  test::KeyedSpec spec{.rate = 8000,
                       .hz = 700.3,
                       .hzPerMinute = c.hzPerMinute,
                       .amplitude = 6000,
                       .seconds = 30,
                       .unitS = c.unitS,
                       .seed = 17};
  const auto clean = test::Keyed(spec);
  const auto samples = WithNoise(clean, Noise(SigmaForSnr(6000, c.snrDb, 8000), 8000, clean.size(), 0, 5));
  const auto readings = test::ThroughTheProgram(samples, 8000);
  double worst = 0;
  std::optional<std::int64_t> first;
  for (const auto& r : readings) {
    const auto& drift = r.figures.DriftHzPerMinute;
    if (r.ms < 10000) {
      EXPECT_FALSE(drift.has_value()) << r.ms << " ms";
      continue;
    }
    if (!drift) continue;
    if (!first) first = r.ms;
    worst = std::max(worst, std::fabs(*drift - c.hzPerMinute));
    EXPECT_NEAR(*drift, c.hzPerMinute, c.within) << r.ms << " ms";
    ASSERT_TRUE(r.figures.Sigma.DriftHzPerMinute.has_value());
  }
  ASSERT_TRUE(readings.back().figures.DriftHzPerMinute.has_value());
  std::printf("%-22s drift shown from %.1f s, worst error %.3f Hz/min, last %.3f +- %.3f\n", c.name,
              first.value_or(0) / 1000.0, worst, *readings.back().figures.DriftHzPerMinute,
              readings.back().figures.Sigma.DriftHzPerMinute.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(
    SteadyAndDrifting, CwDrift,
    testing::Values(DriftCase{"SteadyCarrier", 0, 0, 20, 0.3}, DriftCase{"SteadyKeyed", 0.06, 0, 20, 0.3},
                    DriftCase{"SteadyKeyedIn10Db", 0.06, 0, 10, 0.3}, DriftCase{"CarrierRising3", 0, 3, 20, 0.5},
                    DriftCase{"KeyedFalling3", 0.06, -3, 20, 0.5}, DriftCase{"KeyedRising3In10Db", 0.06, 3, 10, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct SnrCase {
  const char* name;
  double rate;
  double cutoffHz;  // of the noise; 0: white over the whole band
  double hz;
  double unitS;  // 0: steady
  double snrDb;
};

class CwSnr : public testing::TestWithParam<SnrCase> {};

// The truth: the tone's power while the key is down over the noise density
// at the tone, times 2500 Hz. Every reading from the fourth second on lies
// within 1 dB of it, and states an uncertainty that says so: at most half
// of that decibel. The noise density beside it reads the generated noise's
// (2 sigma^2 / rate per Hz, against a full-scale sine's 32767^2 / 2) within
// 1 dB too. A steady tone half way between bins of the unwindowed
// transform at 48000 Hz leaks into every bin beside it, its leakage and
// that of its image interfering with a slowly turning phase.
TEST_P(CwSnr, WithinOneDecibelOfTheTruth) {
  const SnrCase& c = GetParam();
  constexpr double Amplitude = 4000;
  test::KeyedSpec spec{.rate = c.rate, .hz = c.hz, .amplitude = Amplitude, .seconds = 8, .unitS = c.unitS, .seed = 9};
  const auto clean = test::Keyed(spec);
  const double sigma = SigmaForSnr(Amplitude, c.snrDb, c.rate);
  const auto samples = WithNoise(clean, Noise(sigma, c.rate, clean.size(), c.cutoffHz, 21));
  const auto readings = test::ThroughTheProgram(samples, c.rate);
  const auto worst = test::ExpectSnrReadings(readings, c.snrDb, 0.5, test::NoiseDbfsPerHzOf(sigma, c.rate));
  RecordProperty("worst_snr_error_db", std::to_string(worst.errorDb));
  std::printf("%-28s worst SNR error %.2f dB (last %.2f +- %.2f dB)\n", c.name, worst.errorDb,
              readings.back().figures.SnrDb.value_or(0), readings.back().figures.Sigma.SnrDb.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(RatesNoiseAndKeying, CwSnr,
                         testing::Values(SnrCase{"At8000WhiteSteadyOnABin", 8000, 0, 500, 0, 20},
                                         SnrCase{"At8000WhiteSteadyBetweenBins", 8000, 0, 703.9, 0, 20},
                                         SnrCase{"At8000WhiteKeyedBetweenBins", 8000, 0, 703.9, 0.06, 20},
                                         SnrCase{"At8000WhiteKeyedBetweenBins10Db", 8000, 0, 703.9, 0.06, 10},
                                         SnrCase{"At8000LowPassedKeyed", 8000, 3000, 703.9, 0.06, 20},
                                         SnrCase{"At8000LowPassedKeyed30Db", 8000, 3000, 703.9, 0.06, 30},
                                         SnrCase{"At48000WhiteSteadyBetweenBins", 48000, 0, 703.9, 0, 20},
                                         SnrCase{"At48000WhiteKeyed", 48000, 0, 703.9, 0.06, 20},
                                         SnrCase{"At48000LowPassedSteady", 48000, 4000, 703.9, 0, 20},
                                         SnrCase{"At48000LowPassedKeyed", 48000, 4000, 703.9, 0.06, 20},
                                         SnrCase{"At48000LowPassedKeyed10Db", 48000, 4000, 703.9, 0.06, 10},
                                         SnrCase{"At48000LowPassedKeyed30Db", 48000, 4000, 703.9, 0.06, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavri
