#include "settings/OptionsWindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>

#include "support/KeyTyping.h"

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
  test::TypeKey(window_, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(second_->isChecked());
  EXPECT_FALSE(first_->isChecked());
}

TEST_F(OptionsWindowTest, EscapeClosesTheWindow) {
  ASSERT_TRUE(window_.isVisible());
  test::TypeKey(window_, Qt::Key_Escape);
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace tavri
