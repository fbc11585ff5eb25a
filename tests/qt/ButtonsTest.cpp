// Radio buttons (sibling groups) and check boxes: when their click handlers
// run, from code and from a user's click.

#include <gtest/gtest.h>

#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "platform/qt/CheckBox.h"
#include "platform/qt/RadioButton.h"

namespace tavri {
namespace {

// The target changes either by a simulated user click, or by SetChecked from code with true or
// false.
enum class How { UserClick, CodeCheck, CodeUncheck };

struct RadioCase {
  const char* name;
  int initiallyChecked;  // -1: none
  int target;
  How how;
  int checkedAfter;               // -1: none
  // For example, "2:001" means button 2 ran while only button 2 was checked.
  std::vector<std::string> runs;  // "<button>:<checked states when it ran>"
};

class RadioGroup : public ::testing::TestWithParam<RadioCase> {};

TEST_P(RadioGroup, ChecksThenRuns) {
  const RadioCase& c = GetParam();
  // A group is the radio buttons sharing a parent. The button under otherGroup must therefore stay
  // checked whatever happens in group.
  QWidget group;
  QWidget otherGroup;
  std::array<RadioButton*, 3> buttons{};
  for (int i = 0; i < 3; ++i) {
    // The parent widget owns the buttons and deletes them; the array holds plain pointers only.
    buttons[i] = new RadioButton(QString::number(i), &group);
  }
  auto* elsewhere = new RadioButton(QStringLiteral("x"), &otherGroup);
  // These SetChecked calls come before the handlers are attached, so the setup records no runs.
  elsewhere->SetChecked(true);
  if (c.initiallyChecked >= 0) {
    buttons[c.initiallyChecked]->SetChecked(true);
  }
  std::vector<std::string> runs;
  for (int i = 0; i < 3; ++i) {
    // Each handler records the checked states of all three buttons at the moment it runs. This
    // proves the new check is in place, and the old one cleared, before OnClick runs.
    buttons[i]->OnClick = [&, i] {
      std::string states;
      for (RadioButton* b : buttons) states += b->Checked() ? '1' : '0';
      runs.push_back(std::to_string(i) + ":" + states);
    };
  }

  RadioButton* target = buttons[c.target];
  switch (c.how) {
    case How::UserClick: target->click(); break;
    case How::CodeCheck: target->SetChecked(true); break;
    case How::CodeUncheck: target->SetChecked(false); break;
  }

  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->Checked(), i == c.checkedAfter) << "button " << i;
  }
  // Only a button that becomes checked runs its own handler, once. Clicking or code-checking a
  // button that is already checked runs nothing, and so does unchecking from code.
  EXPECT_EQ(runs, c.runs);
  EXPECT_TRUE(elsewhere->Checked()) << "another parent is another group";
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Rules, RadioGroup,
                         ::testing::Values(RadioCase{"UserClickOnUnchecked", 0, 2, How::UserClick, 2, {"2:001"}},
                                           RadioCase{"UserClickOnChecked", 1, 1, How::UserClick, 1, {}},
                                           RadioCase{"CodeCheckOfUnchecked", 0, 1, How::CodeCheck, 1, {"1:010"}},
                                           RadioCase{"CodeCheckOfChecked", 0, 0, How::CodeCheck, 0, {}},
                                           RadioCase{"CodeCheckWithNoneChecked", -1, 2, How::CodeCheck, 2, {"2:001"}},
                                           RadioCase{"CodeUncheckRunsNothing", 0, 0, How::CodeUncheck, -1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RadioButton, DisabledButtonCanBeCheckedFromCodeOnly) {
  QWidget group;
  auto* a = new RadioButton(QStringLiteral("a"), &group);
  auto* b = new RadioButton(QStringLiteral("b"), &group);
  a->SetChecked(true);
  b->setEnabled(false);
  int runs = 0;
  b->OnClick = [&] { ++runs; };
  // A click on a disabled button neither checks it nor runs its handler.
  b->click();
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(runs, 0);
  // From code, the disabled button is checked, clears a, and runs its handler once.
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(runs, 1);
}

struct CheckCase {
  const char* name;
  bool initially;
  How how;
  bool after;
  int runs;
};

class CheckBoxRule : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckBoxRule, RunsWhenTheMarkChanges) {
  const CheckCase& c = GetParam();
  CheckBox box(QStringLiteral("box"), nullptr);
  // Set before OnClick is assigned, so the starting mark records no run.
  box.SetChecked(c.initially);
  int runs = 0;
  // seen starts opposite to the expected mark, so a handler that never updated it would fail the
  // check.
  bool seen = !c.after;
  box.OnClick = [&] {
    ++runs;
    seen = box.Checked();
  };
  switch (c.how) {
    case How::UserClick: box.click(); break;
    case How::CodeCheck: box.SetChecked(true); break;
    case How::CodeUncheck: box.SetChecked(false); break;
  }
  EXPECT_EQ(box.Checked(), c.after);
  EXPECT_EQ(runs, c.runs);
  // A check box runs its handler on any change of mark, from a click or from code, unchecking
  // included. Setting the same mark runs nothing.
  if (c.runs > 0) {
    EXPECT_EQ(seen, c.after) << "the handler sees the new mark";
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, CheckBoxRule,
                         ::testing::Values(CheckCase{"UserChecks", false, How::UserClick, true, 1},
                                           CheckCase{"UserUnchecks", true, How::UserClick, false, 1},
                                           CheckCase{"CodeChecks", false, How::CodeCheck, true, 1},
                                           CheckCase{"CodeUnchecks", true, How::CodeUncheck, false, 1},
                                           CheckCase{"CodeSameMarkChecked", true, How::CodeCheck, true, 0},
                                           CheckCase{"CodeSameMarkUnchecked", false, How::CodeUncheck, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavri
