/*
 * Maps a cursor key to a signed pixel step and the cursor it moves, with Shift choosing the space
 * cursor. MovedCursor then clamps the step to the picture's columns.
 */
#include "access/CursorKeys.h"

#include <algorithm>

namespace tavri {

CursorMove MoveForKey(CursorKey key, bool shift) {
  int pixels = 0;
  switch (key) {
    case CursorKey::Left: pixels = -1; break;
    case CursorKey::Right: pixels = 1; break;
    case CursorKey::PageDown: pixels = -LargeCursorStep; break;
    case CursorKey::PageUp: pixels = LargeCursorStep; break;
  }
  return CursorMove{shift, pixels};
}

std::uint16_t MovedCursor(std::uint16_t position, int pixels, int width) {
  if (width <= 0) return 0;
  const int last = width - 1;
  // Example: position 700, width 500 and pixels -1 give from 499 and a result of 498.
  const int from = std::min(static_cast<int>(position), last);
  return static_cast<std::uint16_t>(std::clamp(from + pixels, 0, last));
}

}  // namespace tavri
