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

namespace tavri {
namespace {

// The window under test, with every handler call recorded.
class OptionsWindowTest : public ::testing::Test {
 protected:
  OptionsWindowTest()
      : window_(OptionsHandlers{[this](const Options& o) { changes_.push_back(o); }}) {
    window_.show();
    window_.activateWindow();
    QApplication::setActiveWindow(&window_);
    QCoreApplication::processEvents();
  }

  // A key press as the platform delivers a user's typing to the window,
  // through shortcut and mnemonic handling to the focused control.
  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.windowHandle(), static_cast<Qt::Key>(key), modifiers);
    // A button's mnemonic clicks it the way a user sees it: pressed for
    // 100 ms, then released.
    QTest::qWait(modifiers.testFlag(Qt::AltModifier) ? 150 : 0);
  }

  // A left click where a user aims: on a check box's box, a button's middle.
  static void Click(QWidget* control) {
    const QPoint at = qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(6, control->height() / 2)
                                                                    : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
  }

  OptionsWindow window_;
  std::vector<Options> changes_;
};

TEST_F(OptionsWindowTest, OpensWithTheDefaultInputExplained) {
  EXPECT_EQ(window_.windowTitle(), "Tavri Options");
  EXPECT_EQ(window_.CurrentOptions(), Options{});
  EXPECT_EQ(window_.input->currentText(), "System default");
  EXPECT_FALSE(window_.input->toolTip().isEmpty());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(OptionsWindowTest, TheInputIsReachedByItsMnemonic) {
  window_.SetInputs({{"usb-id", "USB Audio Device"}});
  Type(Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), window_.input);
  Type(Qt::Key_Down);
  ASSERT_FALSE(changes_.empty());
  EXPECT_EQ(changes_.back().input, "usb-id");
}

TEST_F(OptionsWindowTest, EscapeClosesTheWindow) {
  ASSERT_TRUE(window_.isVisible());
  Type(Qt::Key_Escape);
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(OptionsWindowTest, OptionsSetFromCodeShowWithoutCallingBack) {
  Options o;
  o.input = "built-in";
  window_.SetInputs({{"built-in", "Built-in Audio Analog Stereo"}, {"usb", "USB Audio"}});
  window_.SetOptions(o);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(window_.CurrentOptions(), o);
  EXPECT_EQ(window_.input->currentText(), "Built-in Audio Analog Stereo");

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

// A part of the program adds its own controls: shown below the others,
// reached by its mnemonic like every control of the window.
TEST_F(OptionsWindowTest, AddedSectionsSitBelowAndAnswerTheirMnemonics) {
  auto* extra = new QCheckBox("&Xtra");
  window_.AddSection("Analysis", extra);
  QCoreApplication::processEvents();
  ASSERT_TRUE(extra->isVisible());
  EXPECT_EQ(extra->window(), &window_);
  EXPECT_GT(extra->mapTo(&window_, QPoint()).y(), window_.input->mapTo(&window_, QPoint()).y());
  Type(Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(extra->isChecked());
}

}  // namespace
}  // namespace tavri
