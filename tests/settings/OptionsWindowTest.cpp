#include "settings/OptionsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace tavri {
namespace {

// The window under test, shown and active, with two parts' sections.
class OptionsWindowTest : public ::testing::Test {
 protected:
  OptionsWindowTest() {
    first_ = new QCheckBox("&First");
    second_ = new QCheckBox("&Xtra");
    window_.AddSection("Display", first_);
    window_.AddSection("Analysis", second_);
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

  OptionsWindow window_;
  QCheckBox* first_;
  QCheckBox* second_;
};

// Each part of the program adds its own controls: shown in the order added,
// reached by their mnemonics like every control of the window.
TEST_F(OptionsWindowTest, SectionsSitInTheOrderAddedAndAnswerTheirMnemonics) {
  EXPECT_EQ(window_.windowTitle(), "Tavri Options");
  ASSERT_TRUE(second_->isVisible());
  EXPECT_EQ(second_->window(), &window_);
  EXPECT_GT(second_->mapTo(&window_, QPoint()).y(), first_->mapTo(&window_, QPoint()).y());
  Type(Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(second_->isChecked());
  EXPECT_FALSE(first_->isChecked());
}

TEST_F(OptionsWindowTest, EscapeClosesTheWindow) {
  ASSERT_TRUE(window_.isVisible());
  Type(Qt::Key_Escape);
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace tavri
