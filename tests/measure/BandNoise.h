#pragma once
// Noise for the signal-to-noise tests: white over the whole band or
// low-passed as a receiver's audio is, added to a clean signal.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "measure/SignalToNoise.h"
#include "support/ToneSignals.h"

namespace tavri::test {

// Noise of standard deviation sigma, white over the whole band or, with
// cutoffHz, low-passed as receiver audio is: a windowed-sinc filter (Blackman,
// 255 taps) of unit gain in its pass band, so the density there is that of
// the white noise, 2 sigma^2 / rate per Hz.
inline std::vector<double> Noise(double sigma, double rate, std::size_t count, double cutoffHz, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal(0, sigma);
  std::vector<double> white(count + 255);
  for (double& v : white) v = normal(random);
  if (cutoffHz <= 0) return {white.begin(), white.begin() + static_cast<std::ptrdiff_t>(count)};
  constexpr int Taps = 255;
  std::vector<double> h(Taps);
  double sum = 0;
  for (int j = 0; j < Taps; ++j) {
    const double m = j - (Taps - 1) / 2.0;
    const double sinc =
        m == 0 ? 2 * cutoffHz / rate : std::sin(2 * std::numbers::pi * cutoffHz / rate * m) / (std::numbers::pi * m);
    const double blackman = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * j / (Taps - 1)) +
                            0.08 * std::cos(4 * std::numbers::pi * j / (Taps - 1));
    sum += h[j] = sinc * blackman;
  }
  std::vector<double> out(count);
  for (std::size_t n = 0; n < count; ++n) {
    double v = 0;
    for (int j = 0; j < Taps; ++j) v += h[j] / sum * white[n + j];
    out[n] = v;
  }
  return out;
}

inline std::vector<std::int16_t> WithNoise(const std::vector<std::int16_t>& clean, const std::vector<double>& noise) {
  std::vector<std::int16_t> out(clean.size());
  for (std::size_t n = 0; n < clean.size(); ++n) out[n] = Clip(clean[n] + noise[n]);
  return out;
}

inline double SigmaForSnr(double amplitude, double snrDb, double rate) {
  return NoiseSigmaIn(amplitude, snrDb, rate, ReferenceBandwidthHz);
}

}  // namespace tavri::test
