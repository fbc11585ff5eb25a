// The slider's change rules: ignored impossible bounds, limiting, handler
// runs from code only on a real change (nested, at once), from the user
// always, and never twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/TrackBar.h"

namespace tavri {
namespace {

enum class Op { SetMin, SetMax, SetPosition };

struct CodeCase {
  const char* name;
  Op op;
  int argument;
  // The state expected afterwards.
  int min, max, position;  // expected afterwards
  int runs;                // expected OnChange runs
};

// Every case starts from range 10..20 at position 15 (or 20 where noted by
// the name "at max").
class TrackBarCode : public ::testing::TestWithParam<CodeCase> {};

// The handler is attached only after the setup, so the setup's own changes are not counted. The
// start is position 20 when the case name contains "at max", otherwise 15.
TEST_P(TrackBarCode, AppliesTheRule) {
  const CodeCase& c = GetParam();
  TrackBar bar(nullptr);
  bar.SetMax(20);
  bar.SetMin(10);
  bar.SetPosition(std::string(c.name).find("at max") != std::string::npos ? 20 : 15);
  int runs = 0;
  bar.OnChange = [&] { ++runs; };

  switch (c.op) {
    case Op::SetMin: bar.SetMin(c.argument); break;
    case Op::SetMax: bar.SetMax(c.argument); break;
    case Op::SetPosition: bar.SetPosition(c.argument); break;
  }
  EXPECT_EQ(bar.Min(), c.min);
  EXPECT_EQ(bar.Max(), c.max);
  EXPECT_EQ(bar.Position(), c.position);
  EXPECT_EQ(runs, c.runs);
}

// "max equal to min" gives range 10..10, which pulls position 15 down to 10 and runs the handler
// once. In "at max", 99 is limited to 20, where the bar already is, so nothing changed and nothing
// runs.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrackBarCode,
    ::testing::Values(CodeCase{"max below min is ignored", Op::SetMax, 5, 10, 20, 15, 0},
                      CodeCase{"min above max is ignored", Op::SetMin, 25, 10, 20, 15, 0},
                      CodeCase{"max equal to min is taken and limits", Op::SetMax, 10, 10, 10, 10, 1},
                      CodeCase{"lower max limits the position", Op::SetMax, 12, 10, 12, 12, 1},
                      CodeCase{"higher min lifts the position", Op::SetMin, 18, 18, 20, 18, 1},
                      CodeCase{"range change that keeps the position", Op::SetMax, 30, 10, 30, 15, 0},
                      CodeCase{"position beyond max is limited", Op::SetPosition, 99, 10, 20, 20, 1},
                      CodeCase{"position below min is limited", Op::SetPosition, -5, 10, 20, 10, 1},
                      CodeCase{"same position runs nothing", Op::SetPosition, 15, 10, 20, 15, 0},
                      CodeCase{"limited to where it is already (at max)", Op::SetPosition, 99, 10, 20, 20, 0}),
    [](const auto& info) {
      std::string name = info.param.name;
      // Test parameter names may hold only letters, digits and underscores, so each other
      // character becomes '_'; for example, "(at max)" becomes "_at_max_".
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The handler moves the bar from 12 to 18 from inside itself. The inner run enters and leaves
// before the outer run goes on, and the outer run already sees 18. All of this happens before
// SetPosition(12) returns.
TEST(TrackBar, HandlerRunsNestedInsideTheChangingCall) {
  TrackBar bar(nullptr);
  bar.SetMax(20);
  std::vector<std::string> trace;
  bar.OnChange = [&] {
    trace.push_back("enter " + std::to_string(bar.Position()));
    if (bar.Position() == 12) {
      bar.SetPosition(18);
    }
    trace.push_back("leave " + std::to_string(bar.Position()));
  };
  bar.SetPosition(12);
  trace.push_back("returned");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter 12", "enter 18", "leave 18", "leave 18", "returned"}));
}

// At 20, a step up cannot move the bar, yet the handler still runs with 20. The step down gives
// 19, and each drag position, 7 then 9, runs once. Letting go at 9 adds no run, so four runs in
// all.
TEST(TrackBar, UserMoveRunsOnceEvenWithoutChange) {
  TrackBar bar(nullptr);
  bar.SetMax(20);
  bar.SetPosition(20);
  std::vector<int> seen;
  bar.OnChange = [&] { seen.push_back(bar.Position()); };

  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // pushing against the end
  bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
  bar.setSliderDown(true);  // a drag
  bar.setSliderPosition(7);
  bar.setSliderPosition(9);
  bar.setSliderDown(false);
  EXPECT_EQ(seen, (std::vector<int>{20, 19, 7, 9}));
  EXPECT_EQ(bar.Position(), 9);
}

// The user's move to 12 runs the handler. Its SetPosition(20) is a real change, so the handler
// runs once more, nested. There, SetPosition(20) changes nothing, which ends the chain at two
// runs. Both Position() and the slider's value() end at 20.
TEST(TrackBar, HandlerCanUndoAUserMove) {
  TrackBar bar(nullptr);
  bar.SetMax(20);
  bar.SetPosition(20);
  int runs = 0;
  bar.OnChange = [&] {
    ++runs;
    bar.SetPosition(bar.Max());  // a lock to the maximum
  };
  bar.setSliderPosition(12);
  EXPECT_EQ(bar.Position(), 20);
  EXPECT_EQ(bar.value(), 20);
  EXPECT_EQ(runs, 2);  // the user's move, then the nested undo
}

// The frequency becomes the slider's tick interval, with ticks drawn below a horizontal bar.
TEST(TrackBar, TicksFollowFrequency) {
  TrackBar bar(nullptr);
  bar.SetMax(4000);
  bar.SetFrequency(400);
  EXPECT_EQ(bar.tickInterval(), 400);
  EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(bar.orientation(), Qt::Horizontal);
}

}  // namespace
}  // namespace tavri
