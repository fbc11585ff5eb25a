/*
 * Tests PeakHold, which keeps a per-bin maximum over successive spectra: Update raises a bin's
 * peak to any higher or equal incoming value and otherwise leaves it, Clear returns every peak to
 * zero, and BuildTrace draws the held peaks with the same geometry and scale that
 * BuildSpectrumTrace uses for a live spectrum.
 */
#include "core/PeakHold.h"

#include <gtest/gtest.h>

#include <random>

namespace tavri {
namespace {

// Builds a Bins array with every bin set to value, so whole peak arrays can be compared at once.
Bins Filled(std::int32_t value) {
  Bins bins{};
  bins.fill(value);
  return bins;
}

TEST(PeakHoldTest, RisesAtOnceHoldsAndClears) {
  PeakHold hold;
  EXPECT_EQ(hold.Peaks(), Filled(0));

  struct Step {
    const char* what;
    std::int32_t bin7;   // the spectrum's value in bin 7 (others stay 10)
    std::int32_t peak7;  // bin 7's peak afterwards
  };
  const Step steps[] = {
      {"first buffer", 500, 500},
      {"a higher value shows at once", 9000, 9000},
      {"a lower value leaves the peak", 20, 9000},
      {"silence leaves the peak", 0, 9000},
      {"an equal value keeps it", 9000, 9000},
      {"higher again", 9001, 9001},
  };
  // Each step feeds a fresh spectrum of 10s with only bin 7 changed, so bin 8 shows that untouched
  // bins keep their own level while bin 7 shows rise, hold and equality.
  for (const Step& step : steps) {
    Bins spectrum = Filled(10);
    spectrum[7] = step.bin7;
    hold.Update(spectrum);
    EXPECT_EQ(hold.Peaks()[7], step.peak7) << step.what;
    EXPECT_EQ(hold.Peaks()[8], 10) << step.what;
  }

  hold.Clear();
  EXPECT_EQ(hold.Peaks(), Filled(0));
  Bins quiet = Filled(3);
  hold.Update(quiet);
  EXPECT_EQ(hold.Peaks(), quiet);  // after a clear the next buffer is the peak
}

TEST(PeakHoldTest, ItsTraceNeverDropsBelowTheLiveTrace) {
  std::mt19937 random(3);
  std::uniform_int_distribution<std::int32_t> value(0, 3'000'000);
  PeakHold hold;
  // A dbRange of 0 gives the linear trace and 80 a dB trace; the held trace must sit on or above
  // the live one in both, with one PeakHold carried across both ranges.
  for (const int dbRange : {0, 80}) {
    const TraceScale scale{40, dbRange};
    for (int buffer = 0; buffer < 20; ++buffer) {
      Bins spectrum{};
      for (auto& b : spectrum) b = value(random);
      hold.Update(spectrum);
      Polyline live{}, peaks{};
      BuildSpectrumTrace(spectrum, 4000, 4000, scale, 300, live);
      hold.BuildTrace(4000, 4000, scale, 300, peaks);
      // Points run from 1 to PointCount and share x; since each held value is at least the live
      // value, its y can only be equal or smaller.
      for (int i = 1; i <= PointCount; ++i) {
        ASSERT_EQ(peaks[i].x, live[i].x) << i;
        ASSERT_LE(peaks[i].y, live[i].y) << "point " << i << " buffer " << buffer;  // y grows downwards
      }
    }
  }
}

}  // namespace
}  // namespace tavri
