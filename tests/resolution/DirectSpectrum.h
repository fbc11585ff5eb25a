#pragma once
// Test signals and their spectra worked out the slow, obvious way: sums of
// sines and a direct discrete Fourier transform, independent of the FFT the
// program uses.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tavri::testing_spectra {

struct Tone {
  double hz;
  double amplitude;  // full scale is 32767
};

// `length` samples at `rate` Hz of the sum of `tones`, each starting at a
// phase of 0.3 rad (no tone starts on a zero crossing), multiplied by the
// window `window` (empty: rectangular).
inline std::vector<double> Tones(const std::vector<Tone>& tones, double rate, int length,
                                 const std::vector<double>& window = {}) {
  std::vector<double> samples(static_cast<std::size_t>(length), 0.0);
  for (int j = 0; j < length; ++j) {
    long double sum = 0;
    for (const Tone& tone : tones) {
      sum += tone.amplitude * std::sin(2 * std::numbers::pi_v<long double> * tone.hz * j / rate + 0.3L);
    }
    const double w = window.empty() ? 1.0 : window[static_cast<std::size_t>(j)];
    samples[static_cast<std::size_t>(j)] = static_cast<double>(sum * w);
  }
  return samples;
}

// Magnitudes of the samples' transform, bins 0..n/2, scaled as the 512-point
// transform (|X_k| * 512 / n, divided by `gain` to undo a window's coherent
// gain), worked out directly for bins first..last; the other bins are 0.
inline std::vector<double> DirectSpectrum(const std::vector<double>& samples, int first, int last, double gain = 1) {
  const int n = static_cast<int>(samples.size());
  std::vector<long double> cosine(static_cast<std::size_t>(n)), sine(static_cast<std::size_t>(n));
  for (int m = 0; m < n; ++m) {
    const long double angle = 2 * std::numbers::pi_v<long double> * m / n;
    cosine[static_cast<std::size_t>(m)] = std::cos(angle);
    sine[static_cast<std::size_t>(m)] = std::sin(angle);
  }
  std::vector<double> magnitudes(static_cast<std::size_t>(n / 2 + 1), 0.0);
  for (int k = first; k <= last; ++k) {
    long double re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      const auto m = static_cast<std::size_t>((static_cast<long long>(k) * j) % n);
      re += samples[static_cast<std::size_t>(j)] * cosine[m];
      im -= samples[static_cast<std::size_t>(j)] * sine[m];
    }
    magnitudes[static_cast<std::size_t>(k)] = static_cast<double>(std::hypot(re, im) * 512 / n / gain);
  }
  return magnitudes;
}

}  // namespace tavri::testing_spectra
