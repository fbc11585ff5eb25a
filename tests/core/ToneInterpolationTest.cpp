#include "core/ToneInterpolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/LongSpectrum.h"
#include "core/ToneSamples.h"

namespace tavri {
namespace {

using test::Tone;
using test::ToneBlock;

TEST(ToneInterpolation, EdgesAndSilentNeighboursGiveTheBinItself) {
  const std::vector<double> m = {5, 9, 7, 0, 8, 4};
  EXPECT_EQ(InterpolatePeak(m, 0, WindowKind::Hann), 0.0);
  EXPECT_EQ(InterpolatePeak(m, 5, WindowKind::Hann), 5.0);
  EXPECT_EQ(InterpolatePeak(m, 4, WindowKind::Hann), 4.0);  // right neighbour 5 is fine, left is 0
  const double p = InterpolatePeak(m, 1, WindowKind::Rectangular);
  EXPECT_GT(p, 1.0);  // the right neighbour is larger: towards it
  EXPECT_LE(p, 1.5);
  const std::vector<double> even = {1, 4, 1};
  for (const WindowKind w :
       {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris, WindowKind::FlatTop}) {
    EXPECT_NEAR(InterpolatePeak(even, 1, w), 1.0, 1e-9) << WindowName(w);
    // Neighbours larger than any tone could give clamp to half a bin.
    const std::vector<double> flat = {0.1, 1, 1};
    EXPECT_NEAR(InterpolatePeak(flat, 1, w), 1.5, 1e-9) << WindowName(w);
  }
}

// The accuracy table: steady tones at offsets 0, 0.1, ..., 1 bin from bin
// length/4 (far from the band's ends, whose mirror images would pull the
// estimate), amplitude 8000, at three noise levels. SNR is the tone's power
// (A^2 / 2) over the noise power in the whole band (sigma^2) of white
// Gaussian noise; 0 dB SNR still leaves the peak bin 10 log10(length / (2
// ENBW)) dB above the noise in its bin (18 dB for the flat-top at 512
// points). "clean" has only the 16-bit rounding. Each noisy case takes the
// worst of three seeds (33 tones). The bounds, in bins, hold with margin
// over the worst error measured (printed with the rms error). At 0 dB and
// short lengths the neighbours of the peak bin are mostly noise and the
// error is large, most of all for the flat-top, whose flat main lobe lets the
// noise pick a neighbour as the peak bin (the estimate then stops half a bin
// from it).
TEST(ToneInterpolation, AccuracyPerWindowLengthAndNoise) {
  struct Case {
    WindowKind window;
    int length;
    double snrDb;  // +inf: clean
    double boundBins;
  };
  constexpr double clean = INFINITY;
  const Case cases[] = {
      // clang-format off
      {WindowKind::Rectangular, 512, clean, 0.002}, {WindowKind::Rectangular, 512, 20, 0.02}, {WindowKind::Rectangular, 512, 0, 0.6},
      {WindowKind::Rectangular, 8192, clean, 0.0002}, {WindowKind::Rectangular, 8192, 20, 0.005}, {WindowKind::Rectangular, 8192, 0, 0.3},
      {WindowKind::Rectangular, 65536, clean, 0.0002}, {WindowKind::Rectangular, 65536, 20, 0.002}, {WindowKind::Rectangular, 65536, 0, 0.015},
      {WindowKind::Hann, 512, clean, 0.0001}, {WindowKind::Hann, 512, 20, 0.02}, {WindowKind::Hann, 512, 0, 0.15},
      {WindowKind::Hann, 8192, clean, 0.00002}, {WindowKind::Hann, 8192, 20, 0.005}, {WindowKind::Hann, 8192, 0, 0.05},
      {WindowKind::Hann, 65536, clean, 0.00002}, {WindowKind::Hann, 65536, 20, 0.002}, {WindowKind::Hann, 65536, 0, 0.015},
      {WindowKind::BlackmanHarris, 512, clean, 0.0001}, {WindowKind::BlackmanHarris, 512, 20, 0.025}, {WindowKind::BlackmanHarris, 512, 0, 0.2},
      {WindowKind::BlackmanHarris, 8192, clean, 0.00002}, {WindowKind::BlackmanHarris, 8192, 20, 0.006}, {WindowKind::BlackmanHarris, 8192, 0, 0.06},
      {WindowKind::BlackmanHarris, 65536, clean, 0.00002}, {WindowKind::BlackmanHarris, 65536, 20, 0.002}, {WindowKind::BlackmanHarris, 65536, 0, 0.02},
      {WindowKind::FlatTop, 512, clean, 0.0001}, {WindowKind::FlatTop, 512, 20, 0.08}, {WindowKind::FlatTop, 512, 0, 0.8},
      {WindowKind::FlatTop, 8192, clean, 0.00002}, {WindowKind::FlatTop, 8192, 20, 0.025}, {WindowKind::FlatTop, 8192, 0, 0.4},
      {WindowKind::FlatTop, 65536, clean, 0.00002}, {WindowKind::FlatTop, 65536, 20, 0.005}, {WindowKind::FlatTop, 65536, 0, 0.15},
      // clang-format on
  };
  constexpr double amplitude = 8000;
  for (const Case& c : cases) {
    const double noiseRms = std::isinf(c.snrDb) ? 0 : amplitude / std::sqrt(2.0) * std::pow(10.0, -c.snrDb / 20);
    const int seeds = std::isinf(c.snrDb) ? 1 : 3;
    LongSpectrum s(c.length, c.window, 48000);
    double worst = 0;
    double squares = 0;
    int trials = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      std::mt19937 rng(static_cast<std::uint32_t>(seed));
      for (int tenth = 0; tenth <= 10; ++tenth) {
        const double truth = c.length / 4 + tenth / 10.0;
        const auto block = ToneBlock({{truth, amplitude, 0.1 * tenth + seed}}, c.length, 0, c.length, noiseRms, &rng);
        s.Push(block.data(), c.length);
        s.Compute(1);
        const auto m = s.Magnitudes();
        int k = c.length / 4 - 1;
        for (int j = k; j <= c.length / 4 + 2; ++j) {
          if (m[j] > m[k]) k = j;
        }
        const double error = InterpolatePeak(m, k, c.window) - truth;
        worst = std::max(worst, std::abs(error));
        squares += error * error;
        ++trials;
      }
    }
    const std::string snr = std::isinf(c.snrDb) ? "clean" : std::to_string(static_cast<int>(c.snrDb)) + " dB";
    std::cout << WindowName(c.window) << " " << c.length << " " << snr << ": rms " << std::sqrt(squares / trials)
              << ", worst " << worst << " bin (bound " << c.boundBins << ")\n";
    EXPECT_LE(worst, c.boundBins) << WindowName(c.window) << " " << c.length << " " << snr;
  }
}

}  // namespace
}  // namespace tavri
