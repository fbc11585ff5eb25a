/*
 * Places windows by rectangle arithmetic on 64-bit edges. Slide clamps one axis of a frame into a
 * screen's span, and OnScreen applies it to both axes. OverlapArea and LiesWithin measure how
 * frames and screens meet. KeepOnScreen leaves a frame that already fits a screen and otherwise
 * slides it onto the screen that ScreenOf picks. PlaceBeside tries the right, left and below
 * places through FitAlongSide, then falls back to the place on the main window's screen that
 * covers least of it.
 */
#include "geometry/WindowPlacement.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tavri {
namespace {

// `start` moved as little as possible so that [start, start + length) lies
// within [low, high); `low` when it cannot.
std::int64_t Slide(std::int64_t start, std::int64_t length, std::int64_t low, std::int64_t high) {
  // A span no shorter than the range cannot fit, so it goes to the low edge: length 2000 in [0,
  // 1920) gives 0.
  if (length >= high - low) return low;
  // Otherwise clamping keeps the far end inside: start 1900, length 400 in [0, 1920) gives 1520.
  return std::clamp(start, low, high - length);
}

PlaceRect OnScreen(const PlaceRect& frame, const PlaceRect& screen) {
  PlaceRect placed = frame;
  placed.left = static_cast<int>(Slide(frame.left, frame.width, screen.left, screen.Right()));
  placed.top = static_cast<int>(Slide(frame.top, frame.height, screen.top, screen.Bottom()));
  return placed;
}

// A side place slid along the side onto the screen it overlaps most (when
// it overlaps any), if that puts it wholly on that screen.
std::optional<PlaceRect> FitAlongSide(PlaceRect frame, bool slidesVertically, std::span<const PlaceRect> screens) {
  int best = -1;
  std::int64_t bestArea = 0;
  for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
    // Overlap of the side's whole strip, so that a place hanging off the
    // bottom (or right) of a screen still finds that screen.
    PlaceRect strip = frame;
    if (slidesVertically) {
      strip.top = screens[i].top;
      strip.height = screens[i].height;
    } else {
      strip.left = screens[i].left;
      strip.width = screens[i].width;
    }
    // With the sliding axis set to the screen's own, the area is the overlap across the side times
    // the screen's extent, so screens are compared by that overlap alone.
    const std::int64_t area = OverlapArea(strip, screens[i]);
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  if (best < 0) return std::nullopt;
  const PlaceRect& screen = screens[best];
  if (slidesVertically) {
    frame.top = static_cast<int>(Slide(frame.top, frame.height, screen.top, screen.Bottom()));
  } else {
    frame.left = static_cast<int>(Slide(frame.left, frame.width, screen.left, screen.Right()));
  }
  // Sliding fixes only one axis; a place that still crosses the screen's edge across the side is
  // refused, so the next side is tried.
  if (!LiesWithin(frame, screen)) return std::nullopt;
  return frame;
}

}  // namespace

std::int64_t OverlapArea(const PlaceRect& a, const PlaceRect& b) {
  const std::int64_t width = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  // Both extents must be positive; touching edges give a width or height of 0.
  return width > 0 && height > 0 ? width * height : 0;
}

bool LiesWithin(const PlaceRect& inner, const PlaceRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

int ScreenOf(const PlaceRect& frame, std::span<const PlaceRect> screens) {
  if (screens.empty()) return -1;
  int best = 0;
  std::int64_t bestArea = 0;
  for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
    const std::int64_t area = OverlapArea(frame, screens[i]);
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  // best stays 0 when no screen overlaps, so the primary screen is chosen.
  return best;
}

PlaceRect KeepOnScreen(const PlaceRect& frame, std::span<const PlaceRect> screens) {
  for (const PlaceRect& screen : screens) {
    if (LiesWithin(frame, screen)) return frame;
  }
  const int screen = ScreenOf(frame, screens);
  return screen < 0 ? frame : OnScreen(frame, screens[screen]);
}

PlaceRect PlaceBeside(const PlaceRect& main, const PlaceSize& helper, std::span<const PlaceRect> screens) {
  const auto at = [&](std::int64_t left, std::int64_t top) {
    return PlaceRect{static_cast<int>(left), static_cast<int>(top), helper.width, helper.height};
  };
  const PlaceRect right = at(main.Right(), main.top);
  // Subtracting in 64 bits keeps a frame near the int minimum from overflowing before the cast
  // back.
  const PlaceRect left = at(std::int64_t{main.left} - helper.width, main.top);
  const PlaceRect below = at(main.left, main.Bottom());
  const PlaceRect above = at(main.left, std::int64_t{main.top} - helper.height);
  if (screens.empty()) return right;

  for (const auto& [side, vertical] : {std::pair{right, true}, std::pair{left, true}, std::pair{below, false}}) {
    if (const std::optional<PlaceRect> fitted = FitAlongSide(side, vertical, screens)) return *fitted;
  }

  const PlaceRect& screen = screens[ScreenOf(main, screens)];
  PlaceRect best{};
  std::int64_t bestCover = -1;
  for (const PlaceRect& side : {right, left, below, above}) {
    const PlaceRect placed = OnScreen(side, screen);
    const std::int64_t cover = OverlapArea(placed, main);
    // The strict comparison keeps the first of equal covers; bestCover starts at -1 so that the
    // first side is always taken.
    if (bestCover < 0 || cover < bestCover) {
      best = placed;
      bestCover = cover;
    }
  }
  return best;
}

}  // namespace tavri
