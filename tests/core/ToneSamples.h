#pragma once
// Test signals for the long transforms: 16-bit blocks of steady sines with,
// optionally, seeded white Gaussian noise (mt19937 and a Box-Muller pair, so
// every standard library gives the same samples).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace tavri::test {

struct Tone {
  double bins = 0;       // frequency in bins of `period` samples
  double amplitude = 0;  // peak, in sample steps
  double phase = 0;      // radians at sample 0
};

// Samples first..first+count-1 of the sum of `tones` (frequencies in bins of
// `period` samples) plus noise of standard deviation `noiseRms` drawn from
// `rng`, rounded to 16 bits and clipped.
inline std::vector<std::int16_t> ToneBlock(const std::vector<Tone>& tones, int period, long first, int count,
                                           double noiseRms = 0, std::mt19937* rng = nullptr) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    long double v = 0;
    for (const Tone& t : tones) {
      // Whole cycles dropped in long double, so the double sine sees a
      // small argument at any sample index.
      const long double cycles = t.bins * static_cast<long double>(first + i) / period;
      const auto fraction = static_cast<double>(cycles - std::floor(cycles));
      v += t.amplitude * std::sin(2 * std::numbers::pi * fraction + t.phase);
    }
    if (noiseRms > 0) {
      const double u1 = (static_cast<double>((*rng)()) + 1) / 4294967296.0;
      const double u2 = static_cast<double>((*rng)()) / 4294967296.0;
      v += noiseRms * std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return out;
}

}  // namespace tavri::test
