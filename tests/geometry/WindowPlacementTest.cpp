#include "geometry/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tavri {

std::ostream& operator<<(std::ostream& out, const PlaceRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

// Available areas in logical pixels. A full-HD screen with a 40-pixel task
// bar at the bottom; a second screen right of it, smaller and lower; a
// laptop screen of 2560 x 1600 device pixels at device pixel ratio 2, which
// Qt reports as 1280 x 800 (less a 27-pixel top panel); a small screen.
const PlaceRect FullHd{0, 0, 1920, 1040};
const PlaceRect RightOfFullHd{1920, 0, 1280, 1024};
const PlaceRect Ratio2{0, 27, 1280, 773};
const PlaceRect Small{0, 0, 800, 600};

// The main window's frame at its built size, and the settings window's
// (client 280 x 352 plus the frame).
constexpr int MainWidth = 520, MainHeight = 234;
const PlaceSize Settings{288, 379};

PlaceRect Main(int left, int top) {
  return {left, top, MainWidth, MainHeight};
}

TEST(WindowPlacementTest, HelperGoesBesideTheMainWindow) {
  struct Case {
    const char* what;
    std::vector<PlaceRect> screens;
    PlaceRect main;
    PlaceSize helper;
    PlaceRect expected;
  };
  const Case cases[] = {
      {"room on the right", {FullHd}, Main(100, 100), Settings, {620, 100, 288, 379}},
      {"right edge of the screen: left", {FullHd}, Main(1300, 100), Settings, {1012, 100, 288, 379}},
      {"neither side: below", {PlaceRect{0, 0, 1024, 768}}, Main(250, 100), Settings, {250, 334, 288, 379}},
      {"low on the screen: slid up along the side", {FullHd}, Main(100, 900), Settings, {620, 661, 288, 379}},
      {"below and too far right: slid left under it",
       {PlaceRect{0, 0, 1024, 768}},
       Main(300, 100),
       PlaceSize{800, 300},
       {224, 334, 800, 300}},
      {"the right of one screen: on the next",
       {FullHd, RightOfFullHd},
       Main(1400, 100),
       Settings,
       {1920, 100, 288, 379}},
      {"the next screen is lower: slid onto it",
       {FullHd, RightOfFullHd},
       Main(1400, 800),
       Settings,
       {1920, 645, 288, 379}},
      {"main window on the second screen: beside it there",
       {FullHd, RightOfFullHd},
       Main(2000, 100),
       Settings,
       {2520, 100, 288, 379}},
      // At ratio 2 the screen is 1280 logical pixels wide: right of a main
      // window at 700 would end at 1508, so the helper goes left.
      {"device pixel ratio 2: logical pixels", {Ratio2}, Main(700, 100), Settings, {412, 100, 288, 379}},
      {"device pixel ratio 2, under the top panel", {Ratio2}, Main(100, 27), Settings, {620, 27, 288, 379}},
      // No side fits: of the places brought onto the screen, right and left
      // both cover 148 x 234 of the main window, below and above 288 x 196.
      {"no room anywhere: least cover, right first", {Small}, Main(140, 183), Settings, {512, 183, 288, 379}},
      {"helper larger than the screen: its top-left corner",
       {PlaceRect{0, 0, 640, 480}},
       Main(0, 0),
       PlaceSize{700, 500},
       {0, 0, 700, 500}},
      {"no screens: right of it", {}, Main(100, 100), Settings, {620, 100, 288, 379}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceBeside(c.main, c.helper, c.screens), c.expected) << c.what;
  }
}

TEST(WindowPlacementTest, PlaceBesideNeverCoversTheMainWindowWhenASideFits) {
  // A sweep of main window places over two screens side by side: wherever a
  // side fits, the helper lies wholly on a screen and apart from the window.
  const std::vector<PlaceRect> screens{FullHd, RightOfFullHd};
  for (int left = -100; left < 3300; left += 97) {
    for (int top = -50; top < 1100; top += 89) {
      const PlaceRect main = Main(left, top);
      const PlaceRect placed = PlaceBeside(main, Settings, screens);
      const bool onAScreen = LiesWithin(placed, FullHd) || LiesWithin(placed, RightOfFullHd);
      ASSERT_TRUE(onAScreen) << main << " -> " << placed;
      if (LiesWithin(main, FullHd) && main.left >= 288) {  // room on the left at least
        ASSERT_EQ(OverlapArea(placed, main), 0) << main << " -> " << placed;
      }
    }
  }
}

TEST(WindowPlacementTest, KeepOnScreenBringsAWindowWhollyOntoOneScreen) {
  struct Case {
    const char* what;
    std::vector<PlaceRect> screens;
    PlaceRect saved;
    PlaceRect expected;
  };
  const Case cases[] = {
      {"wholly on the screen: unchanged", {FullHd}, Main(300, 200), Main(300, 200)},
      {"touching the corner: unchanged", {FullHd}, Main(1400, 806), Main(1400, 806)},
      {"past the right edge", {FullHd}, Main(1700, 100), Main(1400, 100)},
      {"under the task bar", {FullHd}, Main(100, 1000), Main(100, 806)},
      {"left of and above the screen", {FullHd}, Main(-300, -50), Main(0, 0)},
      {"above a top panel", {Ratio2}, Main(10, 0), Main(10, 27)},
      // Saved on a 1920 x 1080 screen that is now 1280 x 720: the place
      // overlaps nothing, so it comes to the primary screen's nearest corner.
      {"screen smaller than last time", {PlaceRect{0, 0, 1280, 680}}, Main(1500, 800), Main(760, 446)},
      {"smaller screen, partly still on it", {PlaceRect{0, 0, 1280, 680}}, Main(1000, 300), Main(760, 300)},
      {"device pixel ratio 2: logical pixels", {Ratio2}, Main(1000, 600), Main(760, 566)},
      {"wholly on the second screen: unchanged", {FullHd, RightOfFullHd}, Main(2500, 700), Main(2500, 700)},
      {"mostly on the second screen: onto it", {FullHd, RightOfFullHd}, Main(1800, 100), Main(1920, 100)},
      {"mostly on the first screen: onto it", {FullHd, RightOfFullHd}, Main(1600, 100), Main(1400, 100)},
      {"below the shorter second screen", {FullHd, RightOfFullHd}, Main(2500, 1000), Main(2500, 790)},
      {"the second screen gone: onto the primary", {FullHd}, Main(2500, 100), Main(1400, 100)},
      {"off both screens: the primary, not the nearer one", {FullHd, RightOfFullHd}, Main(3300, 1200), Main(1400, 806)},
      {"primary listed second is still the first entry", {RightOfFullHd, FullHd}, Main(-900, 100), Main(1920, 100)},
      {"larger than the screen: its top-left corner",
       {PlaceRect{0, 0, 640, 480}},
       PlaceRect{100, 100, 700, 500},
       PlaceRect{0, 0, 700, 500}},
      {"wider only: left edge, top kept", {PlaceRect{0, 0, 500, 480}}, Main(60, 100), Main(0, 100)},
      {"no screens: unchanged", {}, Main(-5000, 9000), Main(-5000, 9000)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepOnScreen(c.saved, c.screens), c.expected) << c.what;
  }
}

TEST(WindowPlacementTest, ScreenOfTakesTheLargestOverlapOrThePrimary) {
  const std::vector<PlaceRect> screens{FullHd, RightOfFullHd};
  EXPECT_EQ(ScreenOf(Main(1800, 100), screens), 1);
  EXPECT_EQ(ScreenOf(Main(1600, 100), screens), 0);
  EXPECT_EQ(ScreenOf(Main(1660, 100), screens), 0);  // 260 on each: the first
  EXPECT_EQ(ScreenOf(Main(5000, 100), screens), 0);
  EXPECT_EQ(ScreenOf(Main(0, 0), {}), -1);
  EXPECT_EQ(OverlapArea(Main(0, 0), Main(520, 0)), 0);  // touching edges share nothing
  EXPECT_EQ(OverlapArea(Main(0, 0), Main(500, 200)), 20 * 34);
}

}  // namespace
}  // namespace tavri
