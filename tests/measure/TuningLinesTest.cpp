// The tuning targets as lines on the display: which targets show for each
// tracking mode, and where on a linear and a logarithmic axis.
#include "measure/TuningLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavri {
namespace {

using Kind = MeasurementFigures::Kind;
using Role = TuningLine::Role;

// 8000 Hz, 4000 Hz bandwidth: 2 pixels a bin of 15.625 Hz, as the display
// reads a pixel without a span of its own.
const PixelHzMap kWholeBins{0, 15.625 / 2};
// 15.625 Hz to 4000 Hz on 512 pixels: 64 pixels an octave.
const PixelHzMap kLog{15.625, 0, std::log10(256.0) / 512};
const TuningTargets kTargets{.cwHz = 700, .fskCentreHz = 2210, .fskShiftHz = 170};

struct Expected {
  Role role;
  double hz;
  int x;
};

void ExpectLines(const std::vector<TuningLine>& lines, const std::vector<Expected>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lines[n].role, expected[n].role);
    EXPECT_DOUBLE_EQ(lines[n].hz, expected[n].hz);
    EXPECT_EQ(lines[n].x, expected[n].x);
  }
}

TEST(TuningLinesTest, TrackingChoosesTheTargetsAndTheMapPlacesThem) {
  const struct {
    const char* name;
    Kind tracking;
    Kind shown;
    PixelHzMap map;
    std::vector<Expected> lines;
  } cases[] = {
      // 2125 / 7.8125 = 272; 2295 / 7.8125 = 293.76
      {"FSK", Kind::Fsk, Kind::Cw, kWholeBins, {{Role::Mark, 2125, 272}, {Role::Space, 2295, 294}}},
      {"CW", Kind::Cw, Kind::Fsk, kWholeBins, {{Role::Cw, 700, 90}}},  // 89.6
      {"none, the view showing CW", Kind::None, Kind::Cw, kWholeBins, {{Role::Cw, 700, 90}}},
      {"none at all: FSK", Kind::None, Kind::None, kWholeBins, {{Role::Mark, 2125, 272}, {Role::Space, 2295, 294}}},
      // log2(2125 / 15.625) = 7.087 octaves: 453.6; 2295 Hz: 460.7
      {"FSK, logarithmic", Kind::Fsk, Kind::None, kLog, {{Role::Mark, 2125, 454}, {Role::Space, 2295, 461}}},
      {"CW, logarithmic", Kind::Cw, Kind::None, kLog, {{Role::Cw, 700, 351}}},  // 5.486 octaves: 351.1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectLines(TuningLinesFor(c.tracking, c.shown, kTargets, c.map, 512), c.lines);
  }
}

TEST(TuningLinesTest, TargetsOffTheDisplayHaveNoLine) {
  // A space above the band: only the mark shows.
  ExpectLines(TuningLinesFor(Kind::Fsk, Kind::None, {.fskCentreHz = 3950, .fskShiftHz = 170}, kWholeBins, 512),
              {{Role::Mark, 3865, 495}});
  // 0 Hz on a logarithmic axis lies at minus infinity.
  EXPECT_TRUE(TuningLinesFor(Kind::Cw, Kind::None, {.cwHz = 0}, kLog, 512).empty());
  // A target whose pixel rounds onto the last column shows; half a pixel
  // further it is off the display; just left of column 0 rounds onto it.
  const double last = 511.49 * 7.8125;
  const double beyond = 511.5 * 7.8125;
  const double left = -0.4 * 7.8125;
  EXPECT_EQ(TuningLinesFor(Kind::Cw, Kind::None, {.cwHz = last}, kWholeBins, 512).size(), 1U);
  EXPECT_TRUE(TuningLinesFor(Kind::Cw, Kind::None, {.cwHz = beyond}, kWholeBins, 512).empty());
  ExpectLines(TuningLinesFor(Kind::Cw, Kind::None, {.cwHz = left}, kWholeBins, 512), {{Role::Cw, left, 0}});
  EXPECT_TRUE(TuningLinesFor(Kind::Cw, Kind::None, kTargets, kWholeBins, 0).empty()) << "no columns";
}

}  // namespace
}  // namespace tavri
