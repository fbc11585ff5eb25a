#pragma once
// The keys that move the mark and space cursors while the display has the
// keyboard focus: Left and Right step the mark cursor one pixel, Page Down
// and Page Up a large step; with Shift held the same keys move the space
// cursor. A key never wraps a cursor round: it stops at the picture's first
// and last column (0 and width - 1), so a cursor moved by keys stays in
// sight. (The cursor bar's arrows keep their own rule, in which a step past
// the width puts the cursor at 0.)

#include <cstdint>
#include <optional>

namespace tavri {

enum class CursorKey { Left, Right, PageDown, PageUp };

// Pixels of a large step (Page Up, Page Down).
constexpr int LargeCursorStep = 10;

struct CursorMove {
  bool space = false;  // true: the space cursor; false: the mark cursor
  int pixels = 0;      // signed: negative moves left
};

CursorMove MoveForKey(CursorKey key, bool shift);

// `position` moved by `pixels` and held within 0..width - 1; a cursor found
// beyond the picture (after a narrowing resize) moves from its last column.
// A picture without columns (width <= 0) leaves 0.
std::uint16_t MovedCursor(std::uint16_t position, int pixels, int width);

}  // namespace tavri
