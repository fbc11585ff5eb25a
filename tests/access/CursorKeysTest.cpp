// The cursor keys: which cursor each key moves and how far, and the edges
// a key never passes.

#include <gtest/gtest.h>

#include "access/CursorKeys.h"

namespace tavri {
namespace {

TEST(CursorKeys, ShiftChoosesTheSpaceCursorAndPagesTakeLargeSteps) {
  struct Case {
    CursorKey key;
    bool shift;
    bool space;
    int pixels;
  };
  for (const Case c : {Case{CursorKey::Left, false, false, -1}, Case{CursorKey::Right, false, false, 1},
                       Case{CursorKey::PageDown, false, false, -10}, Case{CursorKey::PageUp, false, false, 10},
                       Case{CursorKey::Left, true, true, -1}, Case{CursorKey::PageUp, true, true, 10}}) {
    const CursorMove move = MoveForKey(c.key, c.shift);
    EXPECT_EQ(move.space, c.space) << static_cast<int>(c.key) << c.shift;
    EXPECT_EQ(move.pixels, c.pixels) << static_cast<int>(c.key) << c.shift;
  }
}

TEST(CursorKeys, MovesStopAtTheFirstAndLastColumn) {
  struct Case {
    int position;
    int pixels;
    int width;
    int moved;
  };
  for (const Case c : {Case{50, 1, 512, 51}, Case{50, -10, 512, 40}, Case{0, -1, 512, 0}, Case{5, -10, 512, 0},
                       Case{511, 1, 512, 511}, Case{505, 10, 512, 511},
                       // Beyond a narrowed picture, or just outside it at the width.
                       Case{600, -1, 512, 510}, Case{512, 1, 512, 511}, Case{65535, -10, 512, 501},
                       // No columns at all.
                       Case{50, 1, 0, 0}, Case{50, -1, -3, 0}}) {
    EXPECT_EQ(MovedCursor(static_cast<std::uint16_t>(c.position), c.pixels, c.width), c.moved)
        << c.position << " by " << c.pixels << " in " << c.width;
  }
}

}  // namespace
}  // namespace tavri
