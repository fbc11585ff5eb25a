#pragma once
// Where a window goes on the desktop: a helper window beside the main
// window, and a remembered place brought back wholly onto a screen.
//
// Units: the desktop's logical pixels, as Qt reports window places and
// screen areas (device-independent: on a screen with device pixel ratio 2
// one unit covers two device pixels, so nothing here depends on the ratio).
// Rectangles are window frames (left and top of the outer frame, its outer
// width and height) or the screens' available areas (without task bars and
// panels); right and bottom edges are exclusive.
//
// Screens are given as a list whose first entry is the primary screen. An
// empty list places nothing: every call returns the frame it was given.

#include <cstdint>
#include <span>

namespace tavri {

struct PlaceRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  std::int64_t Right() const { return std::int64_t{left} + width; }
  std::int64_t Bottom() const { return std::int64_t{top} + height; }
  bool operator==(const PlaceRect&) const = default;
};

struct PlaceSize {
  int width = 0;
  int height = 0;
  bool operator==(const PlaceSize&) const = default;
};

// The area that `a` and `b` share (0 when they only touch or are apart).
std::int64_t OverlapArea(const PlaceRect& a, const PlaceRect& b);

// Whether `inner` lies wholly inside `outer`.
bool LiesWithin(const PlaceRect& inner, const PlaceRect& outer);

// The index of the screen that `frame` overlaps most (the first of equals),
// or 0, the primary screen, when it overlaps none. -1 for no screens.
int ScreenOf(const PlaceRect& frame, std::span<const PlaceRect> screens);

// The nearest place to `frame` (same size) that lies wholly on one screen:
// the screen `frame` overlaps most, or the primary one when it overlaps
// none (a screen that has become smaller, or gone). The frame moves as
// little as it can, each axis on its own; along an axis where it is larger
// than the screen it goes to the screen's left (top) edge. A frame already
// wholly on a screen stays where it is.
PlaceRect KeepOnScreen(const PlaceRect& frame, std::span<const PlaceRect> screens);

// The place of a helper window of frame size `helper` beside the main
// window's frame `main`, in this order of preference:
//   1. right of it (touching it), top edges level;
//   2. left of it, top edges level;
//   3. below it, left edges level;
// each taken when it lies wholly on one screen, after sliding it along the
// main window's side (up, or left, to stay on that screen) where it would
// reach past the screen's edge. Screens side by side count as one place
// each: a helper right of a main window at the edge of one screen may lie
// on the next. Otherwise:
//   4. the place wholly on the main window's screen (ScreenOf) that covers
//      least of the main window: each of the four sides (above as well)
//      brought onto that screen by KeepOnScreen, the first of equals in the
//      order right, left, below, above.
PlaceRect PlaceBeside(const PlaceRect& main, const PlaceSize& helper, std::span<const PlaceRect> screens);

}  // namespace tavri
