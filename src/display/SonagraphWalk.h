#pragma once
// The row walk and the flow/sweep refresh of a sonagraph, independent of
// how a point's value becomes a pixel: the colour sonagraph uses them as
// they are, and they follow the grey sonagraph's contract (Sonagraph.h)
// step for step: the grey writer is these with the grey shade.
//
// A Shade supplies two calls:
//   std::uint32_t Start(std::int32_t y)  the value of a point at y;
//   std::uint32_t Pixel(std::uint32_t v) the pixel for a value.
// Values step between neighbouring points by Trunc(dy / n) per pixel in
// wrapping 32-bit arithmetic, exactly as the grey values do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/AnalyserState.h"
#include "display/Sonagraph.h"

namespace tavri::sonagraph_walk {

inline std::uint32_t* RowStart(PixelBuffer image, int row) {
  return image.pixels + static_cast<std::ptrdiff_t>(row) * image.stride;
}

// WriteSonagraphRow's walk with the pixels of `shade`.
template <class Shade>
void WriteRow(PixelBuffer image, int row, const Polyline& points, std::int32_t limit, const Shade& shade) {
  if (row < 0 || row >= image.height) return;
  std::uint32_t* const line = RowStart(image, row);
  const std::int64_t width = image.width;

  std::int64_t column = 0;  // the current point's own pixel: 0 for point 1
  for (int k = 1; k < PointCount && points[k + 1].x < limit; ++k) {
    const Point& from = points[k];
    const Point& to = points[k + 1];
    std::uint32_t v = shade.Start(from.y);
    if (column >= 0 && column < width) line[column] = shade.Pixel(v);

    // Pixels strictly between the two points, as an unsigned 16-bit number:
    // equal x gives 65535 and no pixels.
    const auto n =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(to.x) - static_cast<std::uint32_t>(from.x) - 1u);
    const auto dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(to.y) - static_cast<std::uint32_t>(from.y));
    const auto step = static_cast<std::uint32_t>(n != 0 ? dy / n : 0);

    std::int64_t x = std::int64_t{from.x} + 1;
    const std::int64_t end = std::min<std::int64_t>(to.x, width);
    if (x < 0) {  // pixels left of the image still advance the value
      v += step * static_cast<std::uint32_t>(-x);
      x = 0;
    }
    for (; x < end; ++x) {
      v += step;
      line[x] = shade.Pixel(v);
    }
    column = to.x;
  }
}

// DrawSonagraph's refresh with the rows of `writeRow(image, row)`. Flow moves
// columns 0..scrolled-1 down by two rows in one pass and copies the new row 0
// into row 1: the picture of two single-row scrolls around one row write.
// The grey sonagraph scrolls `limit` columns (its last column stays put).
template <class WriteRowFn>
void RefreshRows(PixelBuffer image, std::int32_t scrolled, SonaLayout layout, std::uint16_t& sonaRow,
                 const WriteRowFn& writeRow) {
  switch (layout) {
    case SonaLayout::Flow: {
      const int moved = std::clamp<std::int32_t>(scrolled, 0, image.width);
      const std::size_t bytes = static_cast<std::size_t>(moved) * sizeof(std::uint32_t);
      for (int row = image.height - 1; row >= 2; --row) {
        std::memcpy(RowStart(image, row), RowStart(image, row - 2), bytes);
      }
      writeRow(image, 0);
      if (image.height >= 2) std::memcpy(RowStart(image, 1), RowStart(image, 0), bytes);
      break;
    }
    case SonaLayout::Sweep:
      writeRow(image, sonaRow);
      if (sonaRow >= image.height - 1) {
        sonaRow = 0;
      } else {
        ++sonaRow;
      }
      break;
    case SonaLayout::None: break;
  }
}

// DrawSonagraph's refresh with the pixels of `shade`: WriteRow's rows,
// `limit` columns scrolled.
template <class Shade>
void Refresh(PixelBuffer image, const Polyline& points, std::int32_t limit, SonaLayout layout, std::uint16_t& sonaRow,
             const Shade& shade) {
  RefreshRows(image, limit, layout, sonaRow,
              [&](PixelBuffer target, int row) { WriteRow(target, row, points, limit, shade); });
}

}  // namespace tavri::sonagraph_walk
