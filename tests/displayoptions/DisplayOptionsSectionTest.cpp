// The display options' section in the options window, driven by mouse and
// keyboard as a user does.

#include "displayoptions/DisplayOptionsSection.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "settings/OptionsWindow.h"

#include "support/KeyTyping.h"

namespace tavri {
namespace {

// The section as the program shows it, in the options window, with every
// handler call recorded.
class DisplayOptionsSectionTest : public ::testing::Test {
 protected:
  DisplayOptionsSectionTest()
      : section_(new DisplayOptionsSection(
            {[this](const DisplayOptions& o) { changes_.push_back(o); }, [this] { ++clears_; }})) {
    window_.AddSection("Display", section_);
    window_.show();
    window_.activateWindow();
    QApplication::setActiveWindow(&window_);
    QCoreApplication::processEvents();
  }

  // A key press as the platform delivers a user's typing to the window.
  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::TypeKey(window_, key, modifiers); }

  // A left click where a user aims: on a check box's box, a button's middle.
  static void Click(QWidget* control) {
    const QPoint at =
        qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
  }

  OptionsWindow window_;
  DisplayOptionsSection* section_;  // owned by the window
  std::vector<DisplayOptions> changes_;
  int clears_ = 0;
};

TEST_F(DisplayOptionsSectionTest, OpensWithThePlainDisplayAndEveryControlExplained) {
  DisplayOptionsSection& s = *section_;
  EXPECT_EQ(s.CurrentOptions(), DisplayOptions{});
  EXPECT_EQ(s.dbRange->currentText(), "80 dB");
  EXPECT_FALSE(s.dbRange->isEnabled());     // nothing in dB yet
  EXPECT_FALSE(s.clearPeaks->isEnabled());  // no peaks held
  EXPECT_EQ(s.dbSpectrum->text(), "&dB spectrum");
  EXPECT_EQ(s.dbRangeLabel->text(), "dB &range:");
  EXPECT_EQ(s.colourSonagraph->text(), "&Colour sonagraph");
  EXPECT_EQ(s.peakHold->text(), "&Peak hold");
  EXPECT_EQ(s.clearPeaks->text(), "Cl&ear peaks");
  for (QWidget* control :
       std::initializer_list<QWidget*>{s.dbSpectrum, s.dbRange, s.colourSonagraph, s.peakHold, s.clearPeaks}) {
    EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
  }
  EXPECT_TRUE(changes_.empty());
}

TEST_F(DisplayOptionsSectionTest, MouseClicksReportEachChangeAtOnce) {
  DisplayOptionsSection& s = *section_;
  Click(s.dbSpectrum);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(changes_.back().dbSpectrum);
  EXPECT_TRUE(s.dbRange->isEnabled());

  Click(s.peakHold);
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_TRUE(changes_.back().peakHold);
  EXPECT_TRUE(changes_.back().dbSpectrum);
  ASSERT_TRUE(s.clearPeaks->isEnabled());
  Click(s.clearPeaks);
  EXPECT_EQ(clears_, 1);
  EXPECT_EQ(changes_.size(), 2u);  // clearing is not an option change

  Click(s.dbSpectrum);
  EXPECT_FALSE(changes_.back().dbSpectrum);
  EXPECT_FALSE(s.dbRange->isEnabled());
  Click(s.colourSonagraph);
  EXPECT_TRUE(changes_.back().colourSonagraph);
  EXPECT_TRUE(s.dbRange->isEnabled());  // the colours use the range too
}

TEST_F(DisplayOptionsSectionTest, EveryControlIsReachedByItsMnemonic) {
  Type(Qt::Key_D, Qt::AltModifier);
  ASSERT_FALSE(changes_.empty());
  EXPECT_TRUE(changes_.back().dbSpectrum);
  Type(Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(changes_.back().colourSonagraph);
  Type(Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(changes_.back().peakHold);
  Type(Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(clears_, 1);

  Type(Qt::Key_R, Qt::AltModifier);  // focus the range through its label
  EXPECT_EQ(QApplication::focusWidget(), section_->dbRange);
  Type(Qt::Key_Down);
  EXPECT_EQ(changes_.back().dbRange, 100);
  Type(Qt::Key_Down);
  EXPECT_EQ(changes_.back().dbRange, 120);

  // Another part's control in the same window leaves the display options
  // as chosen.
  auto* other = new QCheckBox("&Input");
  window_.AddSection("Sound input", other);
  QCoreApplication::processEvents();
  const std::size_t changes = changes_.size();
  Type(Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(other->isChecked());
  EXPECT_EQ(changes_.size(), changes);
  EXPECT_TRUE(section_->CurrentOptions().dbSpectrum);
  EXPECT_EQ(section_->CurrentOptions().dbRange, 120);
}

TEST_F(DisplayOptionsSectionTest, OptionsSetFromCodeShowWithoutCallingBack) {
  const DisplayOptions o{.dbSpectrum = true, .dbRange = 60, .colourSonagraph = false, .peakHold = true};
  section_->SetOptions(o);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(section_->CurrentOptions(), o);
  EXPECT_EQ(section_->dbRange->currentText(), "60 dB");
  EXPECT_TRUE(section_->clearPeaks->isEnabled());

  section_->SetOptions(DisplayOptions{.dbRange = 90});  // not offered: the default shows
  EXPECT_EQ(section_->dbRange->currentText(), "80 dB");
  EXPECT_TRUE(changes_.empty());
}

}  // namespace
}  // namespace tavri
