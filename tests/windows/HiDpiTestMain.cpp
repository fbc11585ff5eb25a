// main() for the window tests on a screen of device pixel ratio 2: the
// offscreen platform with Qt's scale factor at 2, unless the environment
// already chooses one (a test runs this program again at ratio 1).
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "2", 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
