#include "core/LongSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/DbScale.h"
#include "core/ToneSamples.h"

namespace tavri {
namespace {

using test::Tone;
using test::ToneBlock;

constexpr WindowKind AllWindows[] = {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris,
                                     WindowKind::FlatTop};

double Dbfs(double magnitude) {
  return 20 * std::log10(magnitude / FullScaleMagnitude);
}

// Pushes samples first..first+count-1 of `tones` in capture buffers of 512.
void Feed(LongSpectrum& s, const std::vector<Tone>& tones, long first, int count) {
  for (int done = 0; done < count; done += 512) {
    const auto block = ToneBlock(tones, s.Length(), first + done, 512);
    s.Push(block.data(), 512);
  }
}

TEST(LongSpectrum, TransformLengthsArePowersOfTwoFrom512To65536) {
  for (const int length : {512, 1024, 4096, 8192, 32768, 65536}) EXPECT_TRUE(IsTransformLength(length)) << length;
  for (const int length : {0, 256, 511, 513, 768, 131072, -512}) EXPECT_FALSE(IsTransformLength(length)) << length;
  const LongSpectrum s(8192, WindowKind::Hann, 8000);
  EXPECT_EQ(s.BinCount(), 4097);
  EXPECT_DOUBLE_EQ(s.HzPerBin(), 8000.0 / 8192);
  EXPECT_EQ(s.Window(), WindowKind::Hann);
  EXPECT_EQ(s.SampleRate(), 8000u);
}

// A full-scale sine centred on a bin reads FullScaleMagnitude (0 dBFS) in
// that bin in every window at every length, and |Bins()| is Magnitudes().
TEST(LongSpectrum, FullScaleSineCentredOnABinReadsFullScale) {
  for (const int length : {512, 8192, 65536}) {
    for (const WindowKind window : AllWindows) {
      LongSpectrum s(length, window, 48000);
      const int bin = length / 8 + 3;
      Feed(s, {{static_cast<double>(bin), 32767, 0.3}}, 0, length);
      s.Compute(1);
      const std::string what = std::string(WindowName(window)) + " " + std::to_string(length);
      EXPECT_NEAR(Dbfs(s.Magnitudes()[bin]), 0.0, 0.001) << what;
      EXPECT_NEAR(std::abs(s.Bins()[bin]), s.Magnitudes()[bin], 1e-6 * FullScaleMagnitude) << what;
      // Far from the tone only rounding noise remains.
      EXPECT_LT(Dbfs(s.Magnitudes()[bin + length / 16]), -90.0) << what;
    }
  }
}

// The flat-top keeps a full-scale sine's level within 0.1 dB wherever it
// falls between two bins; the others lose up to their scalloping loss.
TEST(LongSpectrum, FlatTopReadsFullScaleAnywhereBetweenBins) {
  struct Case {
    WindowKind window;
    double worstLossDb;  // at half a bin
  };
  for (const Case c : {Case{WindowKind::FlatTop, 0.1}, Case{WindowKind::BlackmanHarris, 0.83},
                       Case{WindowKind::Hann, 1.43}, Case{WindowKind::Rectangular, 3.93}}) {
    double worst = 0;
    for (int tenth = 0; tenth <= 10; ++tenth) {
      LongSpectrum s(8192, c.window, 48000);
      const double offset = tenth / 10.0;
      Feed(s, {{1000 + offset, 32767, 1.0}}, 0, 8192);
      s.Compute(1);
      const double peak = std::max(s.Magnitudes()[1000], s.Magnitudes()[1001]);
      if (c.window == WindowKind::FlatTop) {
        EXPECT_NEAR(Dbfs(peak), 0.0, 0.1) << offset;
      }
      worst = std::min(worst, Dbfs(peak));
    }
    EXPECT_NEAR(worst, -c.worstLossDb, 0.1) << WindowName(c.window);
  }
}

// The windowed, scaled DFT of the last `length` samples, oldest first, in
// long double, straight from the definition.
std::complex<long double> DirectBin(const std::vector<std::int16_t>& last, WindowKind window, int k) {
  const int n = static_cast<int>(last.size());
  const auto w = WindowCoefficients(window, n);
  std::complex<long double> sum = 0;
  for (int j = 0; j < n; ++j) {
    const long double angle = -2 * std::numbers::pi_v<long double> * k * j / n;
    sum += static_cast<long double>(last[j]) * w[j] * std::polar(1.0L, angle);
  }
  return sum * (512.0L / (n * static_cast<long double>(CoherentGain(window))));
}

// The ring keeps exactly the last `length` samples whatever the sizes of the
// pushes, with zeros in front until it is full.
TEST(LongSpectrum, BinsAreTheDirectTransformOfTheLastSamples) {
  constexpr int length = 2048;
  std::mt19937 rng(7);
  const std::vector<Tone> tones = {{100.3, 9000, 0.2}, {417.8, 3000, 1.1}};
  const auto all = ToneBlock(tones, length, 0, 6000, 400, &rng);
  struct Case {
    std::vector<int> pushes;  // sizes, in order
  };
  const Case cases[] = {
      {{512, 512, 512}},                                // not yet full: zeros in front
      {{512, 512, 512, 512, 512, 512, 512, 512, 512}},  // more than length in capture buffers
      {{300, 1, 2047, 700, 1000}},                      // odd sizes across the wrap
      {{5000}},                                         // one push longer than the ring
  };
  for (const Case& c : cases) {
    for (const WindowKind window : {WindowKind::Rectangular, WindowKind::BlackmanHarris}) {
      LongSpectrum s(length, window, 48000);
      int pushed = 0;
      for (const int size : c.pushes) {
        s.Push(all.data() + pushed, size);
        pushed += size;
      }
      s.Compute(1);
      std::vector<std::int16_t> last(length, 0);
      for (int j = 0; j < length; ++j) {
        const int from = pushed - length + j;
        if (from >= 0) last[j] = all[from];
      }
      for (const int k : {0, 1, 100, 418, 777, 1024}) {
        const auto expected = DirectBin(last, window, k);
        const std::complex<double> got = s.Bins()[k];
        const double tolerance = 1e-9 * FullScaleMagnitude;
        EXPECT_NEAR(got.real(), static_cast<double>(expected.real()), tolerance) << pushed << " bin " << k;
        EXPECT_NEAR(got.imag(), static_cast<double>(expected.imag()), tolerance) << pushed << " bin " << k;
      }
    }
  }
}

// Averaged(): count 0 or 1 is the latest transform; otherwise each transform
// moves the average 1/count of the way towards it, starting from zero after
// construction or Clear.
TEST(LongSpectrum, AveragedFollowsTheRunningAverageRule) {
  LongSpectrum s(1024, WindowKind::Hann, 48000);
  std::mt19937 rng(3);
  std::vector<double> expected(static_cast<std::size_t>(s.BinCount()), 0.0);
  auto step = [&](int count) {
    const auto block = ToneBlock({{50.5, 5000, 0}}, 1024, 0, 512, 2000, &rng);
    s.Push(block.data(), 512);
    s.Compute(count);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (count <= 1) {
        expected[k] = s.Magnitudes()[k];
      } else {
        expected[k] += (s.Magnitudes()[k] - expected[k]) / count;
      }
    }
    for (const std::size_t k : {0u, 1u, 50u, 51u, 300u, 512u}) {
      ASSERT_NEAR(s.Averaged()[k], expected[k], 1e-9 * (1 + expected[k])) << "count " << count << " bin " << k;
    }
  };
  step(4);
  EXPECT_NEAR(s.Averaged()[51], s.Magnitudes()[51] / 4, 1e-6);  // from zero
  for (int i = 0; i < 5; ++i) step(4);
  step(0);
  step(10);
  step(1);
  step(3);
  s.Clear();
  std::fill(expected.begin(), expected.end(), 0.0);
  EXPECT_EQ(s.Averaged()[51], 0.0);
  EXPECT_EQ(s.Magnitudes()[51], 0.0);
  s.Compute(4);  // an empty ring transforms to zeros
  EXPECT_EQ(s.Magnitudes()[51], 0.0);
  EXPECT_EQ(s.Averaged()[51], 0.0);
  step(4);
}

// The index of the largest magnitude in first..last.
int PeakBin(std::span<const double> m, int first, int last) {
  int best = first;
  for (int k = first; k <= last; ++k) {
    if (m[k] > m[best]) best = k;
  }
  return best;
}

// A -20 dBFS tone and a -90 dBFS tone 490 Hz above it, the strong one half a
// bin off the grid, 8192 points at 8000 Hz. Blackman-Harris keeps the strong
// tone's leakage far below the weak one, which stands at least 10 dB above
// the bins around it; rectangular buries it in the leakage.
TEST(LongSpectrum, WeakToneBesideAStrongOneShowsOnlyWithALowSidelobeWindow) {
  constexpr int length = 8192;
  constexpr double hzPerBin = 8000.0 / length;
  const double strongBins = 1024.5;
  const double weakBins = strongBins + 490 / hzPerBin;  // 1526.26
  const std::vector<Tone> tones = {{strongBins, 3276.7, 0.4}, {weakBins, 1.03617, 2.0}};
  for (const WindowKind window : {WindowKind::BlackmanHarris, WindowKind::Rectangular}) {
    LongSpectrum s(length, window, 8000);
    Feed(s, tones, 12345, 3 * length);
    s.Compute(1);
    const auto m = s.Magnitudes();
    EXPECT_NEAR(Dbfs(m[PeakBin(m, 1020, 1030)]), -20.0, window == WindowKind::Rectangular ? 4.0 : 1.0);
    const int weak = static_cast<int>(std::lround(weakBins));
    // The surroundings: bins 10..40 away on both sides, beyond the weak
    // tone's main lobe.
    double around = 0;
    for (int d = 10; d <= 40; ++d) around = std::max({around, m[weak - d], m[weak + d]});
    const double standsOut = Dbfs(m[weak]) - Dbfs(around);
    std::cout << WindowName(window) << ": weak tone " << Dbfs(m[weak]) << " dBFS, " << standsOut
              << " dB above the bins around it\n";
    if (window == WindowKind::BlackmanHarris) {
      EXPECT_NEAR(Dbfs(m[weak]), -90.0, 1.5);
      EXPECT_GE(standsOut, 10.0);
    } else {
      EXPECT_LT(standsOut, 3.0);
    }
  }
}

// Two equal tones 2 Hz apart at 8000 Hz. The dip between them in one
// transform depends on how their phases meet at the middle of the window (it
// comes and goes at the 2 Hz beat): at 8192 points (2.05 bins apart) Hann and
// Blackman-Harris show a clear dip only while the tones are near opposite
// phase there, and merge near equal phase; at 16384 points (4.1 bins) they are
// apart at every phase of the beat. The ring slides one 512-sample buffer per
// transform, so 32 transforms sweep the beat about four times.
TEST(LongSpectrum, TwoTonesTwoHertzApartAreSeparatedByADip) {
  struct Case {
    WindowKind window;
    int length;
    double offBins;    // the lower tone's distance from bin centre
    double fewestDb;   // shallowest dip over the beat (at least)
    double deepestDb;  // deepest dip over the beat (at least)
  };
  const Case cases[] = {
      {WindowKind::Hann, 8192, 0, 0.0, 20.0},
      {WindowKind::BlackmanHarris, 8192, 0, 0.0, 12.0},
      {WindowKind::Hann, 16384, 0, 10.0, 20.0},
      {WindowKind::Hann, 16384, 0.5, 10.0, 15.0},
      {WindowKind::BlackmanHarris, 16384, 0, 5.0, 10.0},
      {WindowKind::BlackmanHarris, 16384, 0.5, 5.0, 8.0},
      {WindowKind::Rectangular, 8192, 0, 20.0, 20.0},  // on bin centres: each tone sits in the other's nulls
  };
  for (const Case& c : cases) {
    LongSpectrum s(c.length, c.window, 8000);
    const double hzPerBin = 8000.0 / c.length;
    const double low = 1000.0 / hzPerBin + c.offBins;
    const std::vector<Tone> tones = {{low, 12000, 0}, {low + 2 / hzPerBin, 12000, 0}};
    Feed(s, tones, 0, c.length);
    double shallowest = 1e9;
    double deepest = 0;
    for (int transform = 0; transform < 32; ++transform) {
      Feed(s, tones, c.length + 512L * transform, 512);
      s.Compute(1);
      const auto m = s.Magnitudes();
      const int a = static_cast<int>(std::lround(low));
      const int b = static_cast<int>(std::lround(low + 2 / hzPerBin));
      const double smaller = std::min(m[PeakBin(m, a - 1, a + 1)], m[PeakBin(m, b - 1, b + 1)]);
      double dip = smaller;
      for (int k = a; k <= b; ++k) dip = std::min(dip, m[k]);
      const double depth = 20 * std::log10(smaller / dip);
      shallowest = std::min(shallowest, depth);
      deepest = std::max(deepest, depth);
    }
    const std::string what =
        std::string(WindowName(c.window)) + " " + std::to_string(c.length) + " off " + std::to_string(c.offBins);
    std::cout << what << ": dip between " << shallowest << " and " << deepest << " dB over the beat\n";
    EXPECT_GE(shallowest, c.fewestDb) << what;
    EXPECT_GE(deepest, c.deepestDb) << what;
    if (c.length == 8192 && c.window != WindowKind::Rectangular) {  // merged near equal phase
      EXPECT_LT(shallowest, 3.0) << what;
    }
  }
}

}  // namespace
}  // namespace tavri
