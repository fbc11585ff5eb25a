// main() for window tests on a given layout of screens: the offscreen
// platform with the screens of the JSON file TAVRI_TEST_SCREENS (its
// "screens" list: name, x, y, width, height, logicalDpi, dpr; and no
// make-believe frame margins, so that a window shown stands where it was
// put), unless the environment names a platform of its own.
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAVRI_TEST_SCREENS, 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
