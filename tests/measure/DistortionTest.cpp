// Noise density and harmonic distortion on generated signals of known
// harmonics and noise: bin-centred tones in the 512-point unwindowed
// transform, and tones anywhere in a long windowed one.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/LongSpectrum.h"
#include "measure/Distortion.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

// A tone of `amplitude` with harmonics at levels dB under it (index 0: the
// second harmonic), plus Gaussian noise of `sigma`.
std::vector<std::int16_t> Harmonics(double hz, double rate, int count, double amplitude,
                                    const std::vector<double>& harmonicDb, double sigma, unsigned seed = 5) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma > 0 ? sigma : 1);
  std::vector<std::int16_t> out(count);
  for (int n = 0; n < count; ++n) {
    double v = amplitude * std::sin(2 * std::numbers::pi * hz * n / rate);
    for (std::size_t i = 0; i < harmonicDb.size(); ++i) {
      const double h = static_cast<double>(i + 2);
      v += amplitude * std::pow(10.0, harmonicDb[i] / 20) * std::sin(2 * std::numbers::pi * h * hz * n / rate + h);
    }
    out[n] = test::Clip(v + (sigma > 0 ? noise(random) : 0));
  }
  return out;
}

// 10 log10 of the harmonics' power over the fundamental's.
double ExpectedThdDb(const std::vector<double>& harmonicDb) {
  double sum = 0;
  for (const double db : harmonicDb) sum += std::pow(10.0, db / 10);
  return 10 * std::log10(sum);
}

SpectrumView ViewOf(const LongSpectrum& s) {
  return {.Bins = s.Bins(), .Magnitudes = s.Magnitudes(), .Res = {.HzPerBin = s.HzPerBin(), .Window = s.Window()}};
}

struct Transformed {
  Transformed(int length, WindowKind window, double rate, const std::vector<std::int16_t>& samples)
      : spectrum(length, window, static_cast<std::uint32_t>(rate)) {
    spectrum.Push(samples.data(), static_cast<int>(samples.size()));
    spectrum.Compute(0);
  }
  SpectrumView View() const { return ViewOf(spectrum); }
  LongSpectrum spectrum;
};

struct ThdCase {
  const char* name;
  int length;
  WindowKind window;
  double rate;
  double hz;
  std::vector<double> harmonicDb;  // from the second
  int harmonicsBelowNyquist;
};

TEST(Distortion, ThdOfKnownHarmonicsWithinHalfADecibel) {
  const ThdCase cases[] = {
      {"512 points, tone on bin 64", 512, WindowKind::Rectangular, 8000, 1000, {-30, -40}, 2},
      {"512 points, low tone", 512, WindowKind::Rectangular, 8000, 250, {-40, -50, -45, -60}, 9},
      {"8192 Blackman-Harris", 8192, WindowKind::BlackmanHarris, 48000, 1234.5, {-40, -50, -45, -60, -55}, 9},
      {"16384 Hann, harmonics 5 and up above half the rate",
       16384,
       WindowKind::Hann,
       48000,
       5432.1,
       {-20, -35, -30, -50, -40},
       3},
      {"8192 flat-top, clean tone", 8192, WindowKind::FlatTop, 48000, 777.7, {-60}, 9},
  };
  for (const ThdCase& c : cases) {
    // Harmonics above the counted ones are left out of the signal, so that
    // none folds back under half the rate.
    std::vector<double> harmonics = c.harmonicDb;
    harmonics.resize(std::min<std::size_t>(harmonics.size(), c.harmonicsBelowNyquist));
    const Transformed t(c.length, c.window, c.rate, Harmonics(c.hz, c.rate, c.length, 10000, harmonics, 1));
    const std::optional<DistortionFigures> d = MeasureDistortion(t.View(), c.hz, c.rate);
    ASSERT_TRUE(d) << c.name;
    EXPECT_EQ(d->Harmonics, c.harmonicsBelowNyquist) << c.name;
    EXPECT_NEAR(d->ThdDb, ExpectedThdDb(harmonics), 0.5) << c.name;
    EXPECT_NEAR(d->ThdPercent, 100 * std::pow(10.0, ExpectedThdDb(harmonics) / 20),
                100 * 0.06 * std::pow(10.0, ExpectedThdDb(harmonics) / 20))
        << c.name;
    // Little noise: THD+N is the THD, SINAD its opposite.
    EXPECT_NEAR(d->ThdNDb, ExpectedThdDb(harmonics), 0.5) << c.name;
    EXPECT_NEAR(d->SinadDb, -d->ThdNDb, 1e-9) << c.name;
  }
}

TEST(Distortion, SinadOfKnownNoiseWithinOneDecibel) {
  struct Case {
    int length;
    WindowKind window;
    double rate;
    double hz;
    double snrDb;  // tone power over the noise of the whole band
  };
  for (const Case c :
       {Case{512, WindowKind::Rectangular, 8000, 1000, 30}, Case{512, WindowKind::Rectangular, 11025, 2067.1875, 20},
        Case{8192, WindowKind::BlackmanHarris, 48000, 1234.5, 40}, Case{65536, WindowKind::Hann, 48000, 700.3, 60}}) {
    const std::vector<std::int16_t> samples =
        test::Tone(c.hz, c.rate, c.length, 10000, test::NoiseSigma(10000, c.snrDb), 0.3, 9);
    const Transformed t(c.length, c.window, c.rate, samples);
    const std::optional<DistortionFigures> d = MeasureDistortion(t.View(), c.hz, c.rate);
    ASSERT_TRUE(d) << c.length << " " << c.snrDb;
    // SINAD: (signal + noise) / noise.
    const double expected = 10 * std::log10(1 + std::pow(10.0, c.snrDb / 10));
    EXPECT_NEAR(d->SinadDb, expected, 1) << c.length << " " << c.snrDb;
    EXPECT_NEAR(d->ThdNDb, -expected, 1) << c.length << " " << c.snrDb;
    EXPECT_NEAR(d->ThdNPercent, 100 * std::pow(10.0, -expected / 20), 100 * 0.13 * std::pow(10.0, -expected / 20));
    // The harmonics are under the noise: THD far below THD+N.
    EXPECT_LT(d->ThdDb, d->ThdNDb - 10);
  }
}

TEST(Distortion, NoToneNoFigures) {
  const Transformed silence(512, WindowKind::Rectangular, 8000, std::vector<std::int16_t>(512, 0));
  EXPECT_FALSE(MeasureDistortion(silence.View(), 1000, 8000));
  EXPECT_FALSE(NoiseDensityDbfsPerHz(silence.View(), {}));
  const Transformed tone(512, WindowKind::Rectangular, 8000, test::Tone(1000, 8000, 512, 10000));
  EXPECT_FALSE(MeasureDistortion(tone.View(), 0, 8000));
  EXPECT_FALSE(MeasureDistortion(tone.View(), 15, 8000)) << "under bin 2";
  EXPECT_FALSE(MeasureDistortion(tone.View(), 5000, 8000)) << "beyond half the rate";
}

// White noise of sigma reads sigma^2 * 2 / (rate / 2) per Hz of full scale
// (a full-scale sine's power is 1/2), whatever the transform; a strong tone
// and its harmonics in the band leave the figure as it was.
TEST(Distortion, NoiseDensityOfWhiteNoise) {
  struct Case {
    int length;
    WindowKind window;
    double rate;
    double sigma;
    int draws;         // transforms of other noise, the figure averaged in dB
    double tolerance;  // dB
  };
  for (const Case c :
       {Case{512, WindowKind::Rectangular, 8000, 1000, 16, 0.5}, Case{512, WindowKind::Rectangular, 48000, 30, 16, 0.5},
        Case{8192, WindowKind::BlackmanHarris, 48000, 300, 2, 0.3},
        Case{4096, WindowKind::FlatTop, 22050, 3000, 4, 0.3}, Case{65536, WindowKind::Hann, 48000, 100, 1, 0.2}}) {
    const double sigmaFs = c.sigma / 32767;
    const double expected = 10 * std::log10(sigmaFs * sigmaFs * 2 / (c.rate / 2));
    double noiseOnly = 0;
    double withTone = 0;
    for (int draw = 0; draw < c.draws; ++draw) {
      const auto seed = static_cast<unsigned>(draw + 1);
      const Transformed noise(c.length, c.window, c.rate, test::Tone(1000, c.rate, c.length, 0, c.sigma, 0, seed));
      const std::vector<double> none;
      noiseOnly += NoiseDensityDbfsPerHz(noise.View(), none).value_or(NAN) / c.draws;
      const double toneHz = 64 * c.rate / c.length;
      const Transformed tone(c.length, c.window, c.rate,
                             Harmonics(toneHz, c.rate, c.length, 20000, {-20, -30}, c.sigma, seed));
      withTone += NoiseDensityDbfsPerHz(tone.View(), std::vector<double>{toneHz}).value_or(NAN) / c.draws;
    }
    EXPECT_NEAR(noiseOnly, expected, c.tolerance) << c.length << " at " << c.rate;
    EXPECT_NEAR(withTone, expected, c.tolerance) << c.length << " at " << c.rate;
  }
}

}  // namespace
}  // namespace tavri
