// A window kept normal offers no maximise button and comes back from a
// maximise or full-screen request with its size limits, as the request
// arrives from a window manager or compositor (a state change it did not
// ask for); minimising is left alone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "platform/qt/NormalWindow.h"
#include "platform/qt/OuterSize.h"

namespace tavri {
namespace {

void HandleEvents() {
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::processEvents();
  }
}

TEST(NormalWindow, OffersNoMaximiseButKeepsItsOtherFrameParts) {
  for (const Qt::WindowFlags built :
       {Qt::WindowFlags(Qt::Window), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint}) {
    QWidget window(nullptr, built);
    KeepWindowNormal(window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  }
}

TEST(NormalWindow, MaximisedOrFullScreenComesBackWithinItsLimits) {
  for (const Qt::WindowState unwanted : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    QWidget window(nullptr, Qt::Window);
    SetOuterSizeLimits(window, 100, 200, 520, 600);
    window.resize(300, 180);
    KeepWindowNormal(window);
    window.show();
    HandleEvents();

    window.setWindowState(unwanted);
    HandleEvents();
    EXPECT_EQ(window.windowState(), Qt::WindowNoState) << unwanted;
    EXPECT_LE(window.width(), 512);
    EXPECT_LE(window.height(), 573);
    EXPECT_EQ(window.maximumSize(), QSize(512, 573));
    EXPECT_TRUE(window.isVisible());
  }
}

TEST(NormalWindow, MinimisingIsLeftAlone) {
  QWidget window(nullptr, Qt::Window);
  KeepWindowNormal(window);
  window.show();
  window.setWindowState(Qt::WindowMinimized);
  HandleEvents();
  EXPECT_EQ(window.windowState(), Qt::WindowMinimized);
}

}  // namespace
}  // namespace tavri
