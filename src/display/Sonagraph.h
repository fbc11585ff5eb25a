#pragma once
// The sonagraph: a grey-scale spectrogram written straight into a 32-bit
// pixel buffer, one row per refresh, from the spectrum trace's 511 points.
//
// Grey rule: for a point at y in an image h rows tall, d = h - y is the
// trace's height above the bottom edge and v = |65535 - d|; the pixel gets
// the low 8 bits of v in all four of its bytes. So a trace on the bottom
// edge is white, 255 pixels above it black, 256 above it white again: the
// scale repeats every 256 pixels, with no clamping.

#include <cstdint>

#include "core/AnalyserState.h"

namespace tavri {

// A 32-bit-per-pixel image in memory: row 0 at the top, 4 bytes a pixel
// (blue, green, red, fourth byte). Row r starts at pixels + r * stride.
// The buffer is not owned; width, height and stride are not negative and
// stride >= width.
struct PixelBuffer {
  std::uint32_t* pixels;
  int width;
  int height;
  int stride;  // pixels per row
};

// The layout chosen by the settings window's "Flow" / "Sweep" radio group;
// None when neither is checked.
enum class SonaLayout { None, Flow, Sweep };

// The grey of a point at y in an image `height` rows tall (the rule above).
std::uint32_t GreySonagraphPixel(int height, std::int32_t y);

// Writes one sonagraph row into row `row` of the image: column 0 gets point
// 1's grey, each later point with x < limit its own column, and the columns
// strictly between two neighbouring points step from the first point's value
// by Trunc(dy / n) per pixel (n = pixels between them). The walk stops at the
// last point whose successor does not lie left of `limit` (or at point 510
// when none reaches it). Columns 1..x[1] and from the last point's column
// rightwards keep what they held. A row outside the image, and any column
// outside 0..width-1, is never touched.
void WriteSonagraphRow(PixelBuffer image, int row, const Polyline& points, std::int32_t limit);

// One refresh of the sonagraph (`limit` is the image width - 1).
//  Flow:  the picture, columns 0..limit-1, moves down two rows; the new row
//         stands in rows 0 and 1; rows pushed past the bottom are lost and
//         columns from `limit` rightwards do not move.
//  Sweep: the new row goes into row `sonaRow`, which then advances and wraps
//         to 0 after the bottom row. A `sonaRow` outside the image (left by a
//         resize to a very low image) writes nothing and wraps to 0.
//  None:  nothing happens.
void DrawSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit, SonaLayout layout,
                   std::uint16_t& sonaRow);

}  // namespace tavri
