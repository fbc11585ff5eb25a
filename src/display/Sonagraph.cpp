#include "display/Sonagraph.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tavri {
namespace {

std::uint32_t* RowStart(PixelBuffer image, int row) {
  return image.pixels + static_cast<std::ptrdiff_t>(row) * image.stride;
}

// The low 8 bits of v in all four bytes of a pixel.
std::uint32_t GreyPixel(std::uint32_t v) { return (v & 0xFFu) * 0x01010101u; }

// |65535 - (h - y)| for a point at y. Done in wrapping 32-bit arithmetic:
// only the low 8 bits are ever used, and they do not depend on a wrap.
std::uint32_t PointValue(int height, std::int32_t y) {
  const std::uint32_t v = 65535u - (static_cast<std::uint32_t>(height) - static_cast<std::uint32_t>(y));
  return static_cast<std::int32_t>(v) < 0 ? 0u - v : v;
}

// A flow refresh, as a picture, scrolls columns 0..limit-1 down by one row,
// writes row 0 and scrolls again: done literally, that moves the whole image
// twice per row. One move by two rows, the row write, and a copy of the new
// row 0 into row 1 leave exactly the same picture for half the memory
// traffic: rows 0 and 1 hold the new row, rows 2..h-1 the old rows 0..h-3,
// and the columns from `limit` rightwards stay where they were.
void FlowRefresh(PixelBuffer image, const Polyline& points, std::int32_t limit) {
  const int moved = std::clamp<std::int32_t>(limit, 0, image.width);
  const std::size_t bytes = static_cast<std::size_t>(moved) * sizeof(std::uint32_t);
  for (int row = image.height - 1; row >= 2; --row) {
    std::memcpy(RowStart(image, row), RowStart(image, row - 2), bytes);
  }
  WriteSonagraphRow(image, 0, points, limit);
  if (image.height >= 2) std::memcpy(RowStart(image, 1), RowStart(image, 0), bytes);
}

}  // namespace

void WriteSonagraphRow(PixelBuffer image, int row, const Polyline& points,
                       std::int32_t limit) {
  if (row < 0 || row >= image.height) return;
  std::uint32_t* const line = RowStart(image, row);
  const std::int64_t width = image.width;

  std::int64_t column = 0;  // the current point's own pixel: 0 for point 1
  for (int k = 1; k < PointCount && points[k + 1].x < limit; ++k) {
    const Point& from = points[k];
    const Point& to = points[k + 1];
    std::uint32_t v = PointValue(image.height, from.y);
    if (column >= 0 && column < width) line[column] = GreyPixel(v);

    // n is the pixel count strictly between the two points, taken as an
    // unsigned 16-bit number, so equal x gives 65535 (and no pixels).
    const auto n = static_cast<std::uint16_t>(static_cast<std::uint32_t>(to.x) -
                                              static_cast<std::uint32_t>(from.x) - 1u);
    const auto dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(to.y) -
                                              static_cast<std::uint32_t>(from.y));
    // Integer division cuts towards zero, as Trunc(dy / n) does.
    const auto step = static_cast<std::uint32_t>(n != 0 ? dy / n : 0);

    std::int64_t x = std::int64_t{from.x} + 1;
    const std::int64_t end = std::min<std::int64_t>(to.x, width);
    if (x < 0) {  // pixels left of the image still advance the value
      v += step * static_cast<std::uint32_t>(-x);
      x = 0;
    }
    for (; x < end; ++x) {
      v += step;
      line[x] = GreyPixel(v);
    }
    column = to.x;
  }
}

void DrawSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit,
                   SonaLayout layout, std::uint16_t& sonaRow) {
  switch (layout) {
    case SonaLayout::Flow:
      FlowRefresh(image, points, limit);
      break;
    case SonaLayout::Sweep:
      WriteSonagraphRow(image, sonaRow, points, limit);
      if (sonaRow >= image.height - 1) {
        sonaRow = 0;
      } else {
        ++sonaRow;
      }
      break;
    case SonaLayout::None:
      break;
  }
}

}  // namespace tavri
