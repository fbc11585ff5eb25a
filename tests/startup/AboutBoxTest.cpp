// The About box as the start-up splash.

#include <gtest/gtest.h>

#include "platform/qt/Timer.h"
#include "shell/AboutBox.h"

namespace tavri {
namespace {

TEST(AboutBox, TimerEndsTheModalSplashWithResultOne) {
  // The 20 given here replaces the 4000 ms default checked below, so the timer ends exec() with
  // result 1 quickly and the test does not wait.
  TAboutBox box(20);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
  EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(box.exec(), 1);
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(box.Timer1->Enabled()) << "shown once, so the timer stops with it";
}

TEST(AboutBox, ProgramsSplashStandsFourSeconds) {
  const TAboutBox box;
  EXPECT_EQ(box.Timer1->Interval(), 4000);
  EXPECT_TRUE(box.Timer1->Enabled());
}

}  // namespace
}  // namespace tavri
