// The arrow pair: one step per click with its direction, no wrap, and no
// report at the end of the range.

#include <gtest/gtest.h>

#include <QToolButton>

#include <vector>

#include "platform/qt/UpDown.h"

namespace tavri {
namespace {

TEST(UpDown, ReportsEachStepWithItsDirection) {
  UpDown arrows(nullptr);
  std::vector<UpDownButton> steps;
  arrows.OnClick = [&](UpDownButton direction) { steps.push_back(direction); };
  arrows.NextArrow()->click();
  arrows.NextArrow()->click();
  arrows.PreviousArrow()->click();
  EXPECT_EQ(steps, (std::vector<UpDownButton>{UpDownButton::Next, UpDownButton::Next, UpDownButton::Previous}));
  EXPECT_EQ(arrows.Position(), 1);
}

TEST(UpDown, StopsReportingAtEachEndOfItsRange) {
  UpDown arrows(nullptr);
  EXPECT_EQ(arrows.Min(), -32000);
  EXPECT_EQ(arrows.Max(), 32000);
  std::vector<UpDownButton> steps;
  arrows.OnClick = [&](UpDownButton direction) { steps.push_back(direction); };

  arrows.SetPosition(40000);  // limited, no wrap
  EXPECT_EQ(arrows.Position(), 32000);
  arrows.NextArrow()->click();
  EXPECT_TRUE(steps.empty());
  arrows.PreviousArrow()->click();
  EXPECT_EQ(steps, std::vector<UpDownButton>{UpDownButton::Previous});

  steps.clear();
  arrows.SetPosition(-32000);
  arrows.PreviousArrow()->click();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(arrows.Position(), -32000);
  arrows.NextArrow()->click();
  EXPECT_EQ(steps, std::vector<UpDownButton>{UpDownButton::Next});
}

}  // namespace
}  // namespace tavri
