// Outer sizes: client = outer - (8, 27) whatever the frame, limits as outer
// sizes, and the resize event runs before the call returns even while the
// window is hidden.

#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QWidget>

#include <vector>

#include "platform/qt/OuterSize.h"

namespace tavri {
namespace {

class SizedWindow : public QWidget {
 public:
  std::vector<QSize> seen;

 protected:
  void resizeEvent(QResizeEvent* event) override { seen.push_back(event->size()); }
};

TEST(OuterSize, ClientIsOuterLessTheFixedFrame) {
  SizedWindow window;
  SetOuterSizeLimits(window, 100, 200, 520, 600);
  struct Case {
    int outerWidth, outerHeight, clientWidth, clientHeight;
  };
  for (const Case c :
       {Case{520, 207, 512, 180}, Case{700, 900, 512, 573}, Case{50, 50, 92, 173}, Case{300, 400, 292, 373}}) {
    SetOuterWidth(window, c.outerWidth);
    SetOuterHeight(window, c.outerHeight);
    EXPECT_EQ(window.width(), c.clientWidth) << c.outerWidth;
    EXPECT_EQ(window.height(), c.clientHeight) << c.outerHeight;
    EXPECT_EQ(OuterWidth(window), c.clientWidth + 8);
    EXPECT_EQ(OuterHeight(window), c.clientHeight + 27);
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.back(), QSize(c.clientWidth, c.clientHeight)) << "resize event ran at once";
  }
  EXPECT_FALSE(window.isVisible());
}

TEST(OuterSize, PlaceIsTheFramePosition) {
  QWidget window;
  SetOuterLeft(window, 281);
  SetOuterTop(window, 138);
  EXPECT_EQ(OuterLeft(window), 281);
  EXPECT_EQ(OuterTop(window), 138);
  // A place the platform reports (a move by the window manager) is read back.
  window.move(40, 50);
  EXPECT_EQ(OuterLeft(window), 40);
  EXPECT_EQ(OuterTop(window), 50);
}

// Wayland clients neither set nor learn their place; every other platform
// (X11, the offscreen one of the tests, ...) reports it.
TEST(OuterSize, OnlyWaylandPlatformsDoNotReportThePlace) {
  for (const char* name : {"wayland", "wayland-egl", "wayland-brcm"}) {
    EXPECT_FALSE(PlatformReportsWindowPlace(name)) << name;
  }
  for (const char* name : {"xcb", "offscreen", "minimal", "eglfs", "vnc", ""}) {
    EXPECT_TRUE(PlatformReportsWindowPlace(name)) << name;
  }
}

}  // namespace
}  // namespace tavri
