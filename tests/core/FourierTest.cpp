/*
 * Tests the integer FFT. First it checks IndexBitCount and BitReversedIndex, then FFTMagnitudes on
 * buffers with exact answers and on a pure sine. It also checks the mirror symmetry of real input
 * and agreement within one unit with a plain DFT for sizes 1 to 512. Last come FFTCore's outCount
 * limit and the sign of its angle.
 */
#include "core/Fourier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace tavri {
namespace {

using Samples = std::array<std::int16_t, 512>;
using Magnitudes = std::array<std::int32_t, 512>;

Magnitudes Transform(const Samples& in) {
  Magnitudes out;
  // -1 shows any bin the transform leaves unwritten.
  out.fill(-1);
  FFTMagnitudes(512, 512, in.data(), out.data());
  return out;
}

Samples Sine(double amplitude, int bin) {
  Samples s;
  for (int n = 0; n < 512; ++n) {
    s[n] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * bin * n / 512)));
  }
  return s;
}

// Magnitudes of a plain O(n^2) DFT, in long double, rounded to nearest.
std::vector<std::int64_t> ReferenceDft(const std::vector<std::int16_t>& x) {
  const std::size_t n = x.size();
  std::vector<std::int64_t> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    long double re = 0;
    long double im = 0;
    for (std::size_t j = 0; j < n; ++j) {
      // Reducing j * k modulo n keeps the angle within one turn, so it never grows large.
      const long double a = 2 * std::numbers::pi_v<long double> * static_cast<long double>((j * k) % n) / n;
      re += x[j] * std::cos(a);
      im += x[j] * std::sin(a);
    }
    out[k] = std::llround(std::sqrt(re * re + im * im));
  }
  return out;
}

TEST(FourierTest, IndexBitsAndBitReversal) {
  EXPECT_EQ(IndexBitCount(512), 9);
  EXPECT_EQ(IndexBitCount(1), 0);
  EXPECT_EQ(IndexBitCount(2), 1);
  EXPECT_EQ(IndexBitCount(16384), 14);
  EXPECT_EQ(IndexBitCount(0), 0);
  struct Case {
    std::uint16_t index, bits, reversed;
  };
  // 0x8000 over 17 bits moves bit 15 to bit 1, giving 2. 1 over 17 bits lands on bit 16, which the
  // 16-bit result drops.
  const Case cases[] = {
      {1, 9, 256},     {3, 9, 384},         {256, 9, 1}, {0, 9, 0},        {511, 9, 511},
      {2, 2, 1},       {0x0101, 9, 0x0101}, {6, 3, 3},   {0xFFFF, 4, 0xF},  // bits above the low `bits` are dropped
      {3, 16, 0xC000}, {0x8000, 17, 2},     {1, 17, 0},  {0xFFFF, 40, 0},   // wider than 16: zeros move in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitReversedIndex(c.index, c.bits), c.reversed) << c.index << " over " << c.bits << " bits";
  }
}

TEST(FourierTest, ExactResultsForSimpleBuffers) {
  Samples zeros{};
  EXPECT_EQ(Transform(zeros), Magnitudes{});

  Samples constant;
  constant.fill(100);
  Magnitudes dc{};
  // A constant gives its plain sum, 512 * 100 = 51200, in bin 0 and zero elsewhere.
  dc[0] = 51200;
  EXPECT_EQ(Transform(constant), dc);

  Samples negative;
  negative.fill(-32768);
  Magnitudes negativeDc{};
  // 512 * 32768 = 16777216 needs the 32-bit output.
  negativeDc[0] = 512 * 32768;
  EXPECT_EQ(Transform(negative), negativeDc);

  Samples impulse{};
  impulse[0] = 1000;
  Magnitudes flat;
  // A lone impulse gives its height as the magnitude of every bin.
  flat.fill(1000);
  EXPECT_EQ(Transform(impulse), flat);
}

TEST(FourierTest, SineConcentratesInItsBinAndTheMirror) {
  const Magnitudes m = Transform(Sine(10000, 32));
  // A sine of amplitude A over whole cycles gives A * 512 / 2 = 2560000 in its bin and the same
  // value in bin 512 - 32.
  EXPECT_NEAR(m[32], 2560000, 50);
  EXPECT_EQ(m[480], m[32]);
  for (int k = 0; k < 512; ++k) {
    if (k != 32 && k != 480) {
      EXPECT_LT(m[k], 100) << "bin " << k;
    }
  }
}

TEST(FourierTest, RealInputGivesMirroredBins) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> dist(-32768, 32767);
  Samples s;
  for (auto& v : s) v = static_cast<std::int16_t>(dist(gen));
  const Magnitudes m = Transform(s);
  // Bins k and 512 - k may differ by 1 through rounding.
  for (int k = 1; k <= 255; ++k) EXPECT_NEAR(m[512 - k], m[k], 1) << "bin " << k;
}

TEST(FourierTest, MatchesAPlainDftOnRandomBuffers) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> full(-32768, 32767);
  std::uniform_int_distribution<int> quiet(-20, 20);
  struct Case {
    std::uint16_t n;
    std::uniform_int_distribution<int>* dist;
  };
  const Case cases[] = {{512, &full}, {512, &quiet}, {64, &full}, {8, &full}, {2, &full}, {1, &full}};
  for (const Case& c : cases) {
    std::vector<std::int16_t> x(c.n);
    for (auto& v : x) v = static_cast<std::int16_t>((*c.dist)(gen));
    std::vector<std::int32_t> got(c.n, -1);
    FFTMagnitudes(c.n, c.n, x.data(), got.data());
    const std::vector<std::int64_t> want = ReferenceDft(x);
    for (std::size_t k = 0; k < c.n; ++k) {
      // Each size down to 1 must stay within one unit of the reference in every bin.
      EXPECT_LE(std::llabs(got[k] - want[k]), 1) << "n " << c.n << " bin " << k;
    }
  }
}

TEST(FourierTest, WritesOnlyOutCountMagnitudesAndTheAngleSignLeavesThemAlone) {
  const Samples s = Sine(3000, 5);
  std::array<std::int32_t, 512> part;
  part.fill(-7);
  // Asking for 10 of the 512 bins must fill exactly those and match the full transform. Flipping
  // the sign of the angle must change no magnitude by more than 1.
  FFTCore(512, 10, s.data(), FullCircle, part.data());
  const Magnitudes full = Transform(s);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(part[k], full[k]);
  for (int k = 10; k < 512; ++k) ASSERT_EQ(part[k], -7) << "bin " << k;

  Magnitudes negative;
  FFTCore(512, 512, s.data(), -FullCircle, negative.data());
  for (int k = 0; k < 512; ++k) EXPECT_NEAR(negative[k], full[k], 1) << "bin " << k;
}

}  // namespace
}  // namespace tavri
