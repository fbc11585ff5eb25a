// The CW pitch, its drift and the signal-to-noise ratio through the whole
// step as the program feeds it, read every 0.4 s: Morse from ebook2cw and
// unixcw (fixtures/README.md), and generated carriers and keyed tones in
// white or low-passed noise whose truth is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "measure/MeasurementStep.h"
#include "measure/SignalToNoise.h"
#include "support/ToneSignals.h"
#include "support/WavFile.h"
#include "StepFeed.h"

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

INSTANTIATE_TEST_SUITE_P(
    Ebook2cwAndUnixcw, CwFixture,
    testing::Values(FixtureCase{"cw-500.wav", 500, Shown::Spectrum, "Ebook2cw500"},
                    FixtureCase{"cw-700.wav", 700, Shown::Spectrum, "Ebook2cw700"},
                    FixtureCase{"cw-900-noise.wav", 900, Shown::Spectrum, "Ebook2cw900InNoise"},
                    FixtureCase{"unixcw-500.wav", 500, Shown::Spectrum, "Unixcw500"},
                    FixtureCase{"unixcw-700.wav", 700, Shown::Spectrum, "Unixcw700"},
                    FixtureCase{"unixcw-900.wav", 900, Shown::Spectrum, "Unixcw900"},
                    FixtureCase{"cw-700.wav", 700, Shown::Sonagraph, "Ebook2cw700Sonagraph"},
                    FixtureCase{"cw-900-noise.wav", 900, Shown::Sonagraph, "Ebook2cw900InNoiseSonagraph"},
                    FixtureCase{"unixcw-700.wav", 700, Shown::Sonagraph, "Unixcw700Sonagraph"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavri
