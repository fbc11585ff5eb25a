// The FSK pair's signal-to-noise ratio and the noise density at it through
// the whole step as the program feeds it, read every 0.4 s: generated
// keyed FSK (45.45 Bd, continuous phase, tones between bins of the
// 512-point transform) in white or low-passed noise whose truth is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "BandNoise.h"
#include "SnrReadings.h"
#include "StepFeed.h"
#include "measure/MeasurementStep.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

struct FskSnrCase {
  const char* name;
  double rate;
  double cutoffHz;  // 0: white over the whole band
  double lowHz;
  double highHz;
  double snrDb;  // in ReferenceBandwidthHz
  // The largest stated uncertainty allowed, dB: an 850 Hz pair's keying
  // leaves sidebands 500 Hz beside it near the noise of a 10-20 dB ratio
  // and above that of a 30 dB one, and what is taken off them is uncertain.
  double sigmaAtMost = 0.5;
};

class FskSnr : public testing::TestWithParam<FskSnrCase> {};

// The truth: the pair's power (one tone is always on, so the signal's) over
// the noise density at the tones, times 2500 Hz. Every reading from the
// fourth second on lies within 1 dB of it and states at most half of that
// decibel (more for a wide pair at a high ratio); the noise density reads the generated noise's within 1 dB. The
// keying's sidebands fill the bins between the tones and beside them, and
// at 48000 Hz the unwindowed transform's leakage of a tone between bins
// fills the whole band; with the noise only in 0-4 kHz the band's median
// is not the noise at the tones.
TEST_P(FskSnr, WithinOneDecibelOfTheTruth) {
  const FskSnrCase& c = GetParam();
  constexpr double Amplitude = 4000;
  const auto clean = test::Fsk(
      {.rate = c.rate, .markHz = c.lowHz, .spaceHz = c.highHz, .seconds = 8, .amplitude = Amplitude, .seed = 5});
  const double sigma = test::SigmaForSnr(Amplitude, c.snrDb, c.rate);
  const auto samples = test::WithNoise(clean, test::Noise(sigma, c.rate, clean.size(), c.cutoffHz, 23));
  MeasurementStep step;
  const auto readings = test::ThroughTheProgram(samples, c.rate, test::Shown::Spectrum, step,
                                                {.tracking = MeasurementFigures::Kind::Fsk});
  const auto worst = test::ExpectSnrReadings(readings, c.snrDb, c.sigmaAtMost, test::NoiseDbfsPerHzOf(sigma, c.rate));
  RecordProperty("worst_snr_error_db", std::to_string(worst.errorDb));
  std::printf("%-28s worst SNR error %.2f dB, largest sigma %.2f dB (last %.2f)\n", c.name, worst.errorDb,
              worst.sigmaDb, readings.back().figures.SnrDb.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(RatesNoiseAndShifts, FskSnr,
                         testing::Values(FskSnrCase{"At8000White170Hz10Db", 8000, 0, 1415, 1585, 10},
                                         FskSnrCase{"At8000White170Hz20Db", 8000, 0, 1415, 1585, 20},
                                         FskSnrCase{"At8000White170Hz30Db", 8000, 0, 1415, 1585, 30},
                                         FskSnrCase{"At8000White850Hz10Db", 8000, 0, 1415, 2265, 10, 0.55},
                                         FskSnrCase{"At8000White850Hz20Db", 8000, 0, 1415, 2265, 20, 0.65},
                                         FskSnrCase{"At8000White850Hz30Db", 8000, 0, 1415, 2265, 30, 2.5},
                                         FskSnrCase{"At8000LowPassed170Hz20Db", 8000, 3000, 1415, 1585, 20},
                                         FskSnrCase{"At48000White170Hz10Db", 48000, 0, 2125.3, 2295.3, 10},
                                         FskSnrCase{"At48000White170Hz20Db", 48000, 0, 2125.3, 2295.3, 20},
                                         FskSnrCase{"At48000White170Hz30Db", 48000, 0, 2125.3, 2295.3, 30},
                                         FskSnrCase{"At48000LowPassed170Hz10Db", 48000, 4000, 2125.3, 2295.3, 10},
                                         FskSnrCase{"At48000LowPassed170Hz20Db", 48000, 4000, 2125.3, 2295.3, 20},
                                         FskSnrCase{"At48000LowPassed170Hz30Db", 48000, 4000, 2125.3, 2295.3, 30},
                                         FskSnrCase{"At48000LowPassed850Hz10Db", 48000, 4000, 1275.3, 2125.3, 10},
                                         FskSnrCase{"At48000LowPassed850Hz20Db", 48000, 4000, 1275.3, 2125.3, 20},
                                         FskSnrCase{"At48000LowPassed850Hz30Db", 48000, 4000, 1275.3, 2125.3, 30, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavri
