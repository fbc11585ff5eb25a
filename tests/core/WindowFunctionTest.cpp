/*
 * Checks the window module in three ways. Each window's name parses back to the same kind, and
 * near-miss spellings parse to nothing. The coefficients take the periodic form. CoherentGain and
 * NoiseBandwidthBins agree both with sums over 4096 coefficients and with the published noise
 * bandwidths.
 */
#include "core/WindowFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavri {
namespace {

// The order pairs with publishedEnbw below: index i of each names the same window.
constexpr WindowKind AllWindows[] = {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris,
                                     WindowKind::FlatTop};

TEST(WindowFunction, NamesParseBackAndNothingElseParses) {
  for (const WindowKind kind : AllWindows) EXPECT_EQ(ParseWindow(WindowName(kind)), kind);
  EXPECT_EQ(WindowName(WindowKind::BlackmanHarris), "blackman-harris");
  EXPECT_EQ(WindowName(WindowKind::FlatTop), "flat-top");
  // Parsing matches the exact spelling only, so the capitalised name, a trailing space, partial
  // names and the empty string all give nullopt.
  for (const char* bad : {"", "Hann", "hann ", "blackman", "flattop", "rect"}) {
    EXPECT_EQ(ParseWindow(bad), std::nullopt) << bad;
  }
}

// Periodic form: the period is n, so w[0] is the first sample of a period and
// w[n/2] its middle.
TEST(WindowFunction, CoefficientsArePeriodicWithTheirPeakInTheMiddle) {
  const auto hann = WindowCoefficients(WindowKind::Hann, 8);
  // These are 0.5 - 0.5·cos(2πj/8); for example, j = 1 gives 0.5 - 0.3536 = 0.1464.
  const double expected[] = {0, 0.1464466094, 0.5, 0.8535533906, 1, 0.8535533906, 0.5, 0.1464466094};
  for (int j = 0; j < 8; ++j) EXPECT_NEAR(hann[j], expected[j], 1e-9) << j;
  const auto bh = WindowCoefficients(WindowKind::BlackmanHarris, 512);
  EXPECT_NEAR(bh[0], 0.00006, 1e-9);
  EXPECT_NEAR(bh[256], 1.0, 1e-9);
  // The period is 512, so the coefficients mirror about w[256] and w[1] equals w[511].
  EXPECT_NEAR(bh[1], bh[511], 1e-12);
  const auto flat = WindowCoefficients(WindowKind::FlatTop, 512);
  EXPECT_NEAR(flat[256], 1.0, 1e-6);
  EXPECT_LT(*std::min_element(flat.begin(), flat.end()), 0);  // a flat-top dips below zero near its ends
  EXPECT_EQ(WindowCoefficients(WindowKind::Rectangular, 3), std::vector<double>({1, 1, 1}));
}

// Coherent gain and noise bandwidth as the coefficients give them, and the
// published figures.
TEST(WindowFunction, GainAndNoiseBandwidthMatchTheCoefficients) {
  const double publishedEnbw[] = {1.0, 1.5, 2.0044, 3.7702};
  for (int i = 0; i < 4; ++i) {
    const WindowKind kind = AllWindows[i];
    const auto w = WindowCoefficients(kind, 4096);
    // Both sums are kept in long double so that rounding over 4096 terms stays well inside the
    // 1e-12 and 1e-9 tolerances.
    const long double sum = std::accumulate(w.begin(), w.end(), 0.0L);
    long double squares = 0;
    for (const double v : w) squares += static_cast<long double>(v) * v;
    EXPECT_NEAR(CoherentGain(kind), static_cast<double>(sum / 4096), 1e-12) << WindowName(kind);
    // The bandwidth in bins is N·Σw²/(Σw)². For Hann, Σw = N/2 and Σw² = 3N/8, which gives 1.5.
    EXPECT_NEAR(NoiseBandwidthBins(kind), static_cast<double>(4096 * squares / (sum * sum)), 1e-9) << WindowName(kind);
    EXPECT_NEAR(NoiseBandwidthBins(kind), publishedEnbw[i], 5e-5) << WindowName(kind);
  }
  // These two gains must come out exact, not merely near.
  EXPECT_EQ(CoherentGain(WindowKind::Rectangular), 1.0);
  EXPECT_EQ(CoherentGain(WindowKind::Hann), 0.5);
}

}  // namespace
}  // namespace tavri
