#include "settings/OptionsWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "support/KeyTyping.h"

namespace tavri {
namespace {

// The window under test, with every handler call recorded.
class OptionsWindowTest : public ::testing::Test {
 protected:
  OptionsWindowTest()
      : window_(OptionsHandlers{[this](const Options& o) { changes_.push_back(o); },
                                [this] { ++clears_; }}) {
    window_.show();
    window_.activateWindow();
    QApplication::setActiveWindow(&window_);
    QCoreApplication::processEvents();
  }

  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::TypeKey(window_, key, modifiers); }

  // A left click where a user aims: on a check box's box, a button's middle.
  static void Click(QWidget* control) {
    const QPoint at = qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(6, control->height() / 2)
                                                                    : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
  }

  OptionsWindow window_;
  std::vector<Options> changes_;
  int clears_ = 0;
};

TEST_F(OptionsWindowTest, OpensWithThePlainDisplayAndEveryControlExplained) {
  EXPECT_EQ(window_.windowTitle(), "Tavri Options");
  EXPECT_EQ(window_.CurrentOptions(), Options{});
  EXPECT_EQ(window_.dbRange->currentText(), "80 dB");
  EXPECT_EQ(window_.input->currentText(), "System default");
  EXPECT_FALSE(window_.dbRange->isEnabled());   // nothing in dB yet
  EXPECT_FALSE(window_.clearPeaks->isEnabled()); // no peaks held
  for (QWidget* control : std::initializer_list<QWidget*>{window_.dbSpectrum, window_.dbRange,
       window_.colourSonagraph, window_.peakHold, window_.clearPeaks, window_.input}) {
    EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
  }
  EXPECT_TRUE(changes_.empty());
}

TEST_F(OptionsWindowTest, MouseClicksReportEachChangeAtOnce) {
  Click(window_.dbSpectrum);
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(changes_.back().dbSpectrum);
  EXPECT_TRUE(window_.dbRange->isEnabled());

  Click(window_.peakHold);
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_TRUE(changes_.back().peakHold);
  EXPECT_TRUE(changes_.back().dbSpectrum);
  ASSERT_TRUE(window_.clearPeaks->isEnabled());
  Click(window_.clearPeaks);
  EXPECT_EQ(clears_, 1);
  EXPECT_EQ(changes_.size(), 2u);  // clearing is not an option change

  Click(window_.dbSpectrum);
  EXPECT_FALSE(changes_.back().dbSpectrum);
  EXPECT_FALSE(window_.dbRange->isEnabled());
  Click(window_.colourSonagraph);
  EXPECT_TRUE(changes_.back().colourSonagraph);
  EXPECT_TRUE(window_.dbRange->isEnabled());  // the colours use the range too
}

TEST_F(OptionsWindowTest, EveryControlIsReachedByItsMnemonic) {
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
  EXPECT_EQ(QApplication::focusWidget(), window_.dbRange);
  Type(Qt::Key_Down);
  EXPECT_EQ(changes_.back().dbRange, 100);
  Type(Qt::Key_Down);
  EXPECT_EQ(changes_.back().dbRange, 120);

  window_.SetInputs({{"usb-id", "USB Audio Device"}});
  Type(Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_.input);
  Type(Qt::Key_Down);
  EXPECT_EQ(changes_.back().input, "usb-id");
  EXPECT_TRUE(changes_.back().dbSpectrum);  // the rest stays as chosen
  EXPECT_EQ(changes_.back().dbRange, 120);
}

TEST_F(OptionsWindowTest, EscapeClosesTheWindow) {
  ASSERT_TRUE(window_.isVisible());
  Type(Qt::Key_Escape);
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(OptionsWindowTest, OptionsSetFromCodeShowWithoutCallingBack) {
  Options o;
  o.dbSpectrum = true;
  o.dbRange = 60;
  o.peakHold = true;
  o.input = "built-in";
  o.measure = {true, 650, 1500, 850};
  window_.SetInputs({{"built-in", "Built-in Audio Analog Stereo"}, {"usb", "USB Audio"}});
  window_.SetOptions(o);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(window_.CurrentOptions(), o);  // measure options pass through
  EXPECT_EQ(window_.dbRange->currentText(), "60 dB");
  EXPECT_EQ(window_.input->currentText(), "Built-in Audio Analog Stereo");
  EXPECT_TRUE(window_.clearPeaks->isEnabled());

  // A new list of inputs keeps the choice and calls nothing back.
  window_.SetInputs({{"usb", "USB Audio"}, {"built-in", "Built-in Audio Analog Stereo"}});
  EXPECT_EQ(window_.CurrentOptions().input, "built-in");
  EXPECT_TRUE(changes_.empty());
}

TEST_F(OptionsWindowTest, ARememberedInputThatIsGoneStaysListedAsNotAvailable) {
  Options o;
  o.input = "usb-gone";
  window_.SetInputs({{"built-in", "Built-in"}});
  window_.SetOptions(o);
  ASSERT_EQ(window_.input->count(), 3);
  EXPECT_EQ(window_.input->currentText(), "usb-gone (not available)");
  EXPECT_EQ(window_.CurrentOptions().input, "usb-gone");

  window_.input->setFocus();
  Type(Qt::Key_Home);  // back to the system default
  ASSERT_FALSE(changes_.empty());
  EXPECT_EQ(changes_.back().input, "");
}

}  // namespace
}  // namespace tavri
