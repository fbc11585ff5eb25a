/*
 * Tests TrackPoints and TrackCWPoints, which scan a spectrum for peaks and move cursors onto them.
 * TrackPoints sets MarkPos and SpacePos, TrackCWPoints sets only MarkPos, and both zero bins 0 and
 * 1 of the spectrum. Cursor positions are pixels, a bin times the step BinStep takes from HalfRate
 * and Bandwidth, rounded to the nearest pixel. Each tracker gets its own fresh state, so the
 * writes of one cannot change what the other sees.
 */
#include "core/PeakTracking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tavri {
namespace {

using BinValues = std::vector<std::pair<int, std::int32_t>>;

// A peak of `top` at `bin` with flanks falling by `top / 4` per bin to 0.
BinValues Peak(int bin, std::int32_t top) {
  BinValues v;
  // With top 200 the step is 50, giving 0, 50, 100, 150, 200, 150, 100, 50, 0 over bin-4..bin+4;
  // integer division means a top of 250 steps by 62 and leaves 2 in the outer bins.
  for (int d = -4; d <= 4; ++d) v.push_back({bin + d, top - std::abs(d) * (top / 4)});
  return v;
}

// Appends b after a; where both name the same bin, the later entry wins because StateWith writes
// them in order.
BinValues operator+(BinValues a, const BinValues& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  BinValues bins;                 // every other bin is 0
  int fskMark, fskSpace, cwMark;  // bins
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class PeakTrackingTest : public testing::TestWithParam<Case> {
 protected:
  // BinStep 2: a cursor lands on pixel 2 x bin.
  static AnalyserState StateWith(const BinValues& bins) {
    // HalfRate and Bandwidth of 4000 give the step of 2; MarkPos 777 and SpacePos 888 are values
    // no case expects, so they show whether a tracker wrote each cursor.
    AnalyserState s;
    s.HalfRate = 4000;
    s.Bandwidth = 4000;
    s.MarkPos = 777;
    s.SpacePos = 888;
    for (const auto& [bin, value] : bins) s.Spectrum[bin] = value;
    s.Spectrum[300] = 1000000;  // beyond bin 256: never scanned
    return s;
  }
};

TEST_P(PeakTrackingTest, CursorsLandOnTheTrackedBins) {
  const Case& c = GetParam();

  AnalyserState fsk = StateWith(c.bins);
  TrackPoints(fsk);
  // The expected pixel is twice the bin because of the step of 2.
  EXPECT_EQ(fsk.MarkPos, 2 * c.fskMark) << "FSK mark";
  EXPECT_EQ(fsk.SpacePos, 2 * c.fskSpace) << "FSK space";
  EXPECT_EQ(fsk.Spectrum[0], 0);
  EXPECT_EQ(fsk.Spectrum[1], 0);

  AnalyserState cw = StateWith(c.bins);
  TrackCWPoints(cw);
  EXPECT_EQ(cw.MarkPos, 2 * c.cwMark) << "CW mark";
  EXPECT_EQ(cw.SpacePos, 888) << "CW leaves the space cursor alone";
  EXPECT_EQ(cw.Spectrum[0], 0);
  EXPECT_EQ(cw.Spectrum[1], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Spectra, PeakTrackingTest,
    testing::Values(
        // 0, 50, 100, 150, 200, 150, 100, 50, 0: the falling flank supplies the space.
        Case{"SinglePeakWithFlanks", Peak(80, 200), 80, 82, 80},
        Case{"StrongerPeakFirst", Peak(60, 300) + Peak(100, 250), 60, 100, 60},
        Case{"StrongerPeakSecond", Peak(60, 250) + Peak(100, 300), 60, 100, 100},
        Case{"EqualPeaksFirstWins", BinValues{{49, 50}, {50, 100}, {51, 50}, {79, 50}, {80, 100}, {81, 50}}, 50, 50,
             50},
        Case{"FlatTop", BinValues{{50, 100}, {51, 100}, {52, 100}}, 0, 50, 50},
        Case{"MaximumAtBin256IsNeverTaken", Peak(100, 200) + BinValues{{255, 0}, {256, 5000}}, 100, 102, 100},
        Case{"RisingToBin256Only", BinValues{{254, 10}, {255, 20}, {256, 30}}, 0, 0, 0},
        Case{"AllZeros", BinValues{}, 0, 0, 0},
        Case{"StrongDcAndLowestBinIgnored", BinValues{{0, 90000}, {1, 80000}} + Peak(80, 200), 80, 82, 80},
        Case{"ThreePeaksTheTwoStrongestWin", Peak(40, 300) + Peak(100, 200) + Peak(160, 250), 40, 160, 40}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Only bins 30 and 200 are nonzero: the FSK mark follows the lower bin and the space the higher,
// though bin 200 is stronger, and neither cursor is clipped to the 512-pixel width.
TEST(PeakTrackingPixelsTest, OddRateStepAndCursorsBeyondTheEdge) {
  AnalyserState s;
  s.HalfRate = 5512;   // 11025 Hz
  s.Bandwidth = 2756;  // BinStep 4: bin 200 lands at 800, beyond pixel 511
  s.Spectrum[30] = 500;
  s.Spectrum[200] = 900;
  TrackPoints(s);
  EXPECT_EQ(s.MarkPos, 120);
  EXPECT_EQ(s.SpacePos, 800);

  // Here the same bins land between pixels and round to the nearest one; TrackCWPoints then takes
  // the stronger bin, 200.
  s.Bandwidth = 4000;  // BinStep 2.756: 30 -> 82.68, 200 -> 551.2
  TrackPoints(s);
  EXPECT_EQ(s.MarkPos, 83);
  EXPECT_EQ(s.SpacePos, 551);
  TrackCWPoints(s);
  EXPECT_EQ(s.MarkPos, 551);
}

}  // namespace
}  // namespace tavri
