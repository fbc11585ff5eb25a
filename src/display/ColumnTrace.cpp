/*
 * Draws a trace with one point per column as vertical runs written straight into the pixels. Each
 * segment's rows are split between its two columns, and WriteRun clips every run to the buffer.
 */
#include "display/ColumnTrace.h"

#include <algorithm>
#include <cstdlib>

namespace tavri {

namespace {

// Rows first to last (either order), both included, of column x.
void WriteRun(PixelBuffer image, int x, int first, int last, std::uint32_t colour) {
  if (x < 0 || x >= image.width) return;
  // Clips the run to rows 0..height-1. A run lying wholly above or below the buffer leaves top >
  // bottom.
  const int top = std::max(std::min(first, last), 0);
  const int bottom = std::min(std::max(first, last), image.height - 1);
  if (top > bottom) return;
  std::uint32_t* pixel = image.pixels + static_cast<std::ptrdiff_t>(top) * image.stride + x;
  for (int y = top; y <= bottom; ++y, pixel += image.stride) *pixel = colour;
}

}  // namespace

bool IsColumnTrace(std::span<const Point> points) {
  // Fewer than two points hold no segment to draw.
  if (points.size() < 2) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].x != points[i - 1].x + 1) return false;
  }
  return true;
}

void WriteColumnTrace(PixelBuffer image, std::span<const Point> points, std::uint32_t colour) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const int x = points[i - 1].x;
    const int a = points[i - 1].y;
    const int b = points[i].y;
    const int rise = std::abs(b - a);
    // For a rise of 1, row b is left to the next segment, so only (x, a) is written.
    if (rise <= 1) {
      WriteRun(image, x, a, a, colour);
      continue;
    }
    const int step = b > a ? 1 : -1;
    // For a = 10 and b = 15: rise 5 gives own = 3. Rows 10..12 go in column x and rows 13..14 in
    // column x + 1; row 15 is left to the next segment.
    const int own = (rise + 1) / 2;  // rows a .. a + step * (own - 1) in column x
    WriteRun(image, x, a, a + step * (own - 1), colour);
    if (own < rise) WriteRun(image, x + 1, a + step * own, b - step, colour);
  }
}

}  // namespace tavri
