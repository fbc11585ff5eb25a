#include "scales/AxisLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FixedFont.h"
#include "scales/ScaleTexts.h"

namespace tavri {
namespace {

constexpr double Gap = 6;

const LabelText HzText = [](double v, double step) { return FrequencyTickText(v, step, '.'); };

std::vector<double> Values(const std::vector<AxisLabel>& labels) {
  std::vector<double> values;
  for (const AxisLabel& label : labels) values.push_back(label.value);
  return values;
}

std::vector<std::string> Texts(const std::vector<AxisLabel>& labels) {
  std::vector<std::string> texts;
  for (const AxisLabel& label : labels) texts.push_back(label.text);
  return texts;
}

TEST(AxisSteps, FollowTheOneTwoFiveSeries) {
  const std::vector<std::pair<double, double>> cases = {
      {0.3, 0.5}, {1, 1}, {1.01, 2}, {2, 2}, {2.5, 5}, {7, 10}, {0.2, 0.2}, {120, 200}, {0.001, 0.001}, {0, 1}, {-3, 1},
  };
  for (const auto& [minimum, step] : cases) EXPECT_DOUBLE_EQ(StepAtLeast(minimum), step) << minimum;
  EXPECT_DOUBLE_EQ(NextStep(1), 2);
  EXPECT_DOUBLE_EQ(NextStep(2), 5);
  EXPECT_DOUBLE_EQ(NextStep(5), 10);
  EXPECT_DOUBLE_EQ(NextStep(0.5), 1);
}

// The finest step whose labels do not touch, over the spans the display
// shows: whole bins at the lowest and highest rate, and a 100 Hz span.
TEST(FrequencyLabels, TakeTheFinestStepWhoseLabelsFit) {
  struct Case {
    PixelHzMap map;
    int width;
    std::vector<double> values;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {{0, 7.8125},
       512,  // 8000 Hz, bandwidth 4000: 64 px a 500 Hz step
       {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
       {"0 Hz", "500 Hz", "1 kHz", "1.5 kHz", "2 kHz", "2.5 kHz", "3 kHz", "3.5 kHz", "4 kHz"}},
      {{0, 46.875},
       512,  // 48000 Hz, bandwidth 24000: 2 kHz steps would touch
       {0, 5000, 10000, 15000, 20000},
       {"0 Hz", "5 kHz", "10 kHz", "15 kHz", "20 kHz"}},
      {{950, 0.2},
       500,  // 950 to 1050 Hz: 10 Hz steps crowd from 1 kHz on
       {960, 980, 1000, 1020, 1040},
       {"960 Hz", "980 Hz", "1 kHz", "1.02 kHz", "1.04 kHz"}},
  };
  for (const Case& c : cases) {
    const std::vector<AxisLabel> labels = FrequencyLabels(c.map, c.width, HzText, FixedWidth(6), Gap);
    EXPECT_EQ(Values(labels), c.values) << c.map.hzPerPixel;
    EXPECT_EQ(Texts(labels), c.texts) << c.map.hzPerPixel;
    for (const AxisLabel& label : labels) EXPECT_NEAR(label.pos, c.map.Pixel(label.value), 1e-9);
  }
}

// The last label ends at the right edge; the first starts at the left.
TEST(FrequencyLabels, StayInsideThePicture) {
  const std::vector<AxisLabel> labels = FrequencyLabels({0, 7.8125}, 512, HzText, FixedWidth(6), Gap);
  ASSERT_FALSE(labels.empty());
  EXPECT_DOUBLE_EQ(labels.front().start, 0);
  EXPECT_DOUBLE_EQ(labels.back().start + labels.back().extent, 512);
  EXPECT_DOUBLE_EQ(labels.back().pos, 512);
}

// 20 Hz to 20 kHz over 600 pixels: 1 to 9 of each decade would crowd at
// 2 and 3 kHz, so 1, 2 and 5 of each.
TEST(FrequencyLabels, OnALogAxisStandOnOneTwoFiveOfEachDecade) {
  const PixelHzMap map{20, 0, 3.0 / 600};
  const std::vector<AxisLabel> labels = FrequencyLabels(map, 600, HzText, FixedWidth(6), Gap);
  EXPECT_EQ(Values(labels), (std::vector<double>{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}));
  EXPECT_EQ(labels[2].text, "100 Hz");
  EXPECT_EQ(labels[5].text, "1 kHz");
  // Five times as wide: 1 to 9 fit in every decade: 20..90, 100..900,
  // 1k..9k, 10k and 20k.
  const std::vector<AxisLabel> wide = FrequencyLabels({20, 0, 3.0 / 3000}, 3000, HzText, FixedWidth(6), Gap);
  EXPECT_EQ(wide.size(), 28u);
  // Narrow: the decades alone.
  const std::vector<AxisLabel> narrow = FrequencyLabels({20, 0, 3.0 / 220}, 220, HzText, FixedWidth(6), Gap);
  EXPECT_EQ(Values(narrow), (std::vector<double>{100, 1000, 10000}));
}

TEST(LinearLabels, RunEitherWayAndGiveNothingWhereNothingFits) {
  // A level axis: 0 dB at the top (y 0), -80 dB at the bottom (y 150).
  const LabelExtent line = [](const std::string&) { return 12.0; };
  const LabelText db = [](double v, double step) { return DbTickText(v, step, '.'); };
  const std::vector<AxisLabel> labels = LinearLabels(-80, 0, 150, 0, db, line, Gap);
  EXPECT_EQ(Values(labels), (std::vector<double>{0, -20, -40, -60, -80}));
  EXPECT_DOUBLE_EQ(labels[1].pos, 37.5);
  EXPECT_TRUE(LinearLabels(-80, 0, 10, 0, db, line, Gap).empty());
  EXPECT_TRUE(LinearLabels(5, 5, 150, 0, db, line, Gap).empty());
}

// A tick on the first row past each multiple of the step; the sweep's
// newest row beside its oldest is no crossing.
TEST(RowLabels, MarkTheRowsWhereTheStepIsCrossed) {
  std::vector<double> ages(200);
  for (std::size_t r = 0; r < ages.size(); ++r) ages[r] = static_cast<double>(r / 2) * 0.25;  // flow, 4 rows a second
  const LabelText age = [](double v, double step) { return AgeTickText(v, step, '.'); };
  const std::vector<AxisLabel> labels = RowLabels(ages, 5, age, FixedWidth(1), 0);
  EXPECT_EQ(Values(labels), (std::vector<double>{5, 10, 15, 20}));
  EXPECT_DOUBLE_EQ(labels[0].pos, 40);
  EXPECT_EQ(labels[0].text, "-5 s");

  const double base = 15.0 * 113333333;  // a quarter minute
  std::vector<double> sweep(100);
  for (int r = 0; r < 100; ++r) sweep[static_cast<std::size_t>(r)] = r < 50 ? base + r : base + r - 100;
  sweep[99] = NAN;  // not yet written
  const LabelText clock = [](double v, double) { return ClockText(v, true); };
  const std::vector<AxisLabel> marks = RowLabels(sweep, 15, clock, FixedWidth(0.01), 0);
  std::vector<double> rows;
  for (const AxisLabel& label : marks) rows.push_back(label.pos);
  EXPECT_EQ(rows, (std::vector<double>{15, 30, 45, 55, 70, 85}));
  EXPECT_DOUBLE_EQ(marks[0].value, base + 15);
}

TEST(RowStep, IsTheFinestWhoseMarksStandALabelApart) {
  const std::vector<double> clock = {15, 60, 600, 3600};
  EXPECT_DOUBLE_EQ(RowStep(clock, 512.0 / 48000 / 2, 18), 15);  // a row every 5 ms
  EXPECT_DOUBLE_EQ(RowStep(clock, 1, 18), 60);                  // a row a second
  EXPECT_DOUBLE_EQ(RowStep(clock, 10, 18), 600);
  EXPECT_DOUBLE_EQ(RowStep(clock, 1000, 18), 3600);  // none fits: the coarsest
  EXPECT_DOUBLE_EQ(RowStep(clock, 0, 18), 15);
}

}  // namespace
}  // namespace tavri
