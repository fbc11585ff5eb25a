// The keying-speed estimator on generated FSK and on noise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "measure/BaudEstimator.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

// Feeds the signal in the analyser's 512-sample buffers.
std::optional<double> Estimate(const std::vector<std::int16_t>& signal, double markHz, double spaceHz, double rate) {
  // Tune has to come before Process. The signal is fed in 512-sample slices with a shorter last
  // slice: 1000 samples give 512 and then 488.
  BaudEstimator estimator;
  estimator.Tune(markHz, spaceHz, rate);
  for (std::size_t at = 0; at < signal.size(); at += 512) {
    estimator.Process(signal.data() + at, static_cast<int>(std::min<std::size_t>(512, signal.size() - at)));
  }
  // Empty when no keying was found, which the noise, silence and steady-tone tests rely on.
  return estimator.Baud();
}

struct BaudCase {
  const char* name;
  test::FskSpec signal;
  // In baud: 1 for 45.45 and 50, 1.5 for 75, and 10 for the 300 Bd Bell103 signals.
  double tolerance;
};

class GeneratedFsk : public testing::TestWithParam<BaudCase> {};

TEST_P(GeneratedFsk, ReadsItsKeyingSpeed) {
  const auto& c = GetParam();
  const auto baud = Estimate(test::Fsk(c.signal), c.signal.markHz, c.signal.spaceHz, c.signal.rate);
  ASSERT_TRUE(baud.has_value());
  EXPECT_NEAR(*baud, c.signal.baud, c.tolerance);
  // Prints the speed that was read, so how close it came shows in the test log even when it
  // passes.
  std::printf("%s: %.2f Bd\n", c.name, *baud);
}

// Only the rate, speed and noise are set. Tones and framing keep FskSpec's defaults, which
// Estimate reads back from the spec, and a sigma of 0 adds no noise.
test::FskSpec Rtty(double baud, double rate, double sigma = 0) {
  return {.rate = rate, .baud = baud, .sigma = sigma};
}

// Here space (1070) lies below mark (1270), unlike the RttyAt pairs, so the estimator is tuned
// with the lower tone as space.
test::FskSpec Bell103(double rate, double sigma = 0) {
  return {.rate = rate,
          .markHz = 1270,
          .spaceHz = 1070,
          .baud = 300,
          .dataBits = 8,
          .stopBits = 1,
          .seconds = 2,
          .sigma = sigma};
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, GeneratedFsk,
    testing::Values(BaudCase{"Rtty45At8000", Rtty(45.45, 8000), 1}, BaudCase{"Rtty45At48000", Rtty(45.45, 48000), 1},
                    BaudCase{"Rtty45At11025Noisy", Rtty(45.45, 11025, 3000), 1},
                    BaudCase{"Rtty50At22050", Rtty(50, 22050), 1}, BaudCase{"Rtty75At44100", Rtty(75, 44100), 1.5},
                    BaudCase{"Bell103At8000", Bell103(8000), 10}, BaudCase{"Bell103At48000", Bell103(48000), 10},
                    BaudCase{"Bell103At8000Noisy", Bell103(8000, 3000), 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToneCase {
  const char* name;
  test::FskSpec signal;
  double tolerance;  // Hz, each tone
};

class KeyedTonesOfGeneratedFsk : public testing::TestWithParam<ToneCase> {};

// Tuned several hertz off, inwards, as from the spectrum's estimates of a
// keyed pair: the runs measure the tones themselves.
TEST_P(KeyedTonesOfGeneratedFsk, ReadsBothTonesToTheHertz) {
  const auto& c = GetParam();
  const auto signal = test::Fsk(c.signal);
  BaudEstimator estimator;
  // Mark is raised by 5 Hz and space lowered by 8 Hz, which moves both inwards because space lies
  // 170 Hz above mark. The 0.05 Hz tolerance can only be met if the estimator finds the tones
  // rather than echoing the tuning.
  estimator.Tune(c.signal.markHz + 5, c.signal.spaceHz - 8, c.signal.rate);
  for (std::size_t at = 0; at < signal.size(); at += 512) {
    estimator.Process(signal.data() + at, static_cast<int>(std::min<std::size_t>(512, signal.size() - at)));
  }
  const auto tones = estimator.Tones();
  ASSERT_TRUE(tones.has_value());
  EXPECT_NEAR(tones->Mark.Hz, c.signal.markHz, c.tolerance);
  EXPECT_NEAR(tones->Space.Hz, c.signal.spaceHz, c.tolerance);
  // The two tone errors can add up, so the shift is allowed twice the single tolerance.
  EXPECT_NEAR(tones->Space.Hz - tones->Mark.Hz, c.signal.spaceHz - c.signal.markHz, 2 * c.tolerance);
  // Each tone's amplitude has to come within 5% of the generated amplitude.
  EXPECT_NEAR(tones->Mark.Amplitude, c.signal.amplitude, 0.05 * c.signal.amplitude);
  EXPECT_NEAR(tones->Space.Amplitude, c.signal.amplitude, 0.05 * c.signal.amplitude);
  std::printf("%s: mark %+.3f space %+.3f Hz\n", c.name, tones->Mark.Hz - c.signal.markHz,
              tones->Space.Hz - c.signal.spaceHz);
}

// The space tone always lies 170 Hz above the given mark.
test::FskSpec RttyAt(double baud, double rate, double markHz, double sigma = 0) {
  return {.rate = rate, .markHz = markHz, .spaceHz = markHz + 170, .baud = baud, .sigma = sigma};
}

// Marks such as 1275.3 and 2125.7 lie between whole hertz. The noisy cases (sigma 3000) are
// allowed 0.6 Hz, and the clean ones 0.05 Hz.
INSTANTIATE_TEST_SUITE_P(Tones, KeyedTonesOfGeneratedFsk,
                         testing::Values(ToneCase{"Rtty45At8000", RttyAt(45.45, 8000, 2125), 0.05},
                                         ToneCase{"Rtty50At8000", RttyAt(50, 8000, 1275.3), 0.05},
                                         ToneCase{"Rtty75At8000", RttyAt(75, 8000, 2125), 0.05},
                                         ToneCase{"Rtty45At11025", RttyAt(45.45, 11025, 1275), 0.05},
                                         ToneCase{"Rtty50At11025", RttyAt(50, 11025, 2125.7), 0.05},
                                         ToneCase{"Rtty75At11025Noisy", RttyAt(75, 11025, 1275, 3000), 0.6},
                                         ToneCase{"Rtty45At8000Noisy", RttyAt(45.45, 8000, 915, 3000), 0.6},
                                         ToneCase{"Rtty45At48000", RttyAt(45.45, 48000, 2125), 0.05},
                                         ToneCase{"Rtty75At48000", RttyAt(75, 48000, 1275), 0.05}),
                         [](const auto& info) { return std::string(info.param.name); });

// At SNR 0 dB (tone power over the noise power of the whole band): the
// noise in the filters pulls each tone towards a quarter of the rate (a
// 170 Hz pair's 915 Hz mark by about 1.3 Hz, an 850 Hz pair's tones by
// about half a hertz); with the noise's variance given, the tones read
// true: their mean error over Seeds noise draws within 0.25 Hz (a draw's
// own error is some 0.25 Hz), and each draw within three of its stated
// standard errors. A wide pair's keying is found too.
struct NoisyTonesCase {
  const char* name;
  double rate, markHz, shiftHz;
};

class KeyedTonesOfNoisyFsk : public testing::TestWithParam<NoisyTonesCase> {};

TEST_P(KeyedTonesOfNoisyFsk, ReadTrueWithTheNoiseTakenOff) {
  const auto& c = GetParam();
  constexpr double Amplitude = 10000;
  constexpr unsigned Seeds = 6;
  // A sine of amplitude A has power A²/2, and noise of sigma A/√2 has the same power. With A =
  // 10000, sigma ≈ 7071 and sigma² = 5·10⁷ = A²/2, which gives 0 dB over the whole band.
  const double sigma = Amplitude / std::sqrt(2.0);
  // Each draw adds its error divided by Seeds, so after the loop these hold the means over the
  // draws.
  double markError = 0, spaceError = 0, markUncorrected = 0, spaceUncorrected = 0;
  for (unsigned seed = 1; seed <= Seeds; ++seed) {
    // Each seed draws fresh noise over 8 seconds, so the draws give independent errors.
    const test::FskSpec spec{.rate = c.rate,
                             .markHz = c.markHz,
                             .spaceHz = c.markHz + c.shiftHz,
                             .seconds = 8,
                             .amplitude = Amplitude,
                             .sigma = sigma,
                             .seed = seed};
    const auto signal = test::Fsk(spec);
    BaudEstimator estimator;
    estimator.Tune(spec.markHz, spec.spaceHz, c.rate);
    for (std::size_t at = 0; at < signal.size(); at += 512) {
      estimator.Process(signal.data() + at, static_cast<int>(std::min<std::size_t>(512, signal.size() - at)));
    }
    ASSERT_TRUE(estimator.Baud().has_value()) << seed;
    EXPECT_NEAR(*estimator.Baud(), spec.baud, 1) << seed;
    // Tones is given the noise variance sigma² so it can take the noise off. The plain call is
    // kept only to print the uncorrected bias alongside.
    const auto tones = estimator.Tones(sigma * sigma);
    const auto uncorrected = estimator.Tones();
    ASSERT_TRUE(tones && uncorrected) << seed;
    // The bound is three of the estimator's own stated standard errors, so it scales with how sure
    // each reading says it is.
    EXPECT_NEAR(tones->Mark.Hz, spec.markHz, 3 * tones->MarkSigmaHz) << seed;
    EXPECT_NEAR(tones->Space.Hz, spec.spaceHz, 3 * tones->SpaceSigmaHz) << seed;
    markError += (tones->Mark.Hz - spec.markHz) / Seeds;
    spaceError += (tones->Space.Hz - spec.spaceHz) / Seeds;
    markUncorrected += (uncorrected->Mark.Hz - spec.markHz) / Seeds;
    spaceUncorrected += (uncorrected->Space.Hz - spec.spaceHz) / Seeds;
  }
  // Only the corrected means are checked against 0.25 Hz; the uncorrected means are printed and
  // never asserted.
  EXPECT_NEAR(markError, 0, 0.25);
  EXPECT_NEAR(spaceError, 0, 0.25);
  std::printf("%s: mean error mark %+.3f space %+.3f Hz (without the noise taken off: %+.3f %+.3f)\n", c.name,
              markError, spaceError, markUncorrected, spaceUncorrected);
}

// The cases are a 170 Hz pair and two 850 Hz pairs at different rates and marks.
INSTANTIATE_TEST_SUITE_P(Snr0, KeyedTonesOfNoisyFsk,
                         testing::Values(NoisyTonesCase{"Shift170At8000", 8000, 915, 170},
                                         NoisyTonesCase{"Shift850At8000", 8000, 1275, 850},
                                         NoisyTonesCase{"Shift850At11025", 11025, 915, 850}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BaudEstimator, NoiseAndSilenceGiveNoEstimate) {
  // The fixed seed 3 makes the noise, and so the outcome, the same on every run. The noise has a
  // sigma of 4000 and lasts 4 seconds at each rate.
  for (const double rate : {8000.0, 48000.0}) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 4000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * 4));
    for (auto& s : samples) s = test::Clip(noise(random));
    // The noise must give no keying under either an RTTY or a Bell103 tuning.
    EXPECT_FALSE(Estimate(samples, 1275, 1445, rate).has_value()) << rate;
    EXPECT_FALSE(Estimate(samples, 1070, 1270, rate).has_value()) << rate;
    BaudEstimator estimator;
    estimator.Tune(1275, 1445, rate);
    // All the samples are fed in one call, not in 512-sample slices, and Tones must still find
    // nothing.
    estimator.Process(samples.data(), static_cast<int>(samples.size()));
    EXPECT_FALSE(estimator.Tones().has_value()) << rate;
    std::fill(samples.begin(), samples.end(), 0);
    EXPECT_FALSE(Estimate(samples, 1275, 1445, rate).has_value()) << rate;
  }
}

TEST(BaudEstimator, ASteadyToneOrAnUntunedEstimatorGivesNoEstimate) {
  // A single unkeyed tone on the mark frequency gives no speed.
  EXPECT_FALSE(Estimate(test::Tone(1275, 8000, 32000, 10000), 1275, 1445, 8000).has_value());
  // The signal itself is keyed RTTY; it is the 5 Hz tuning that is refused.
  EXPECT_FALSE(Estimate(test::Fsk(Rtty(45.45, 8000)), 1275, 1280, 8000).has_value());  // under 10 Hz apart
}

TEST(BaudEstimator, RetuningForgetsTheOldSignal) {
  BaudEstimator estimator;
  estimator.Tune(1275, 1445, 8000);
  const auto rtty = test::Fsk(Rtty(45.45, 8000));
  estimator.Process(rtty.data(), static_cast<int>(rtty.size()));
  ASSERT_TRUE(estimator.Baud().has_value());
  // Tune alone, with no new samples, is enough to clear the earlier reading.
  estimator.Tune(2125, 2295, 8000);
  EXPECT_FALSE(estimator.Baud().has_value());
}

}  // namespace
}  // namespace tavri
