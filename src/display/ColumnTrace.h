#pragma once
// A trace with one point a column, written straight into 32-bit pixels: the
// polyline of TraceRenderer.h's line rule (a pen one pixel wide, no
// antialiasing, each segment's end point left to the next segment, the last
// point not drawn) for points whose x rises by exactly one from each point
// to the next. A segment from (x, a) to (x + 1, b) covers the rows from a
// towards b, b excluded: the first half of them (rounded up) in column x,
// the rest in column x + 1; a segment with |b - a| <= 1 covers (x, a) alone.
// So the trace is connected from column to column, and each segment's
// pixels lie in its own two columns, split evenly between them; a
// painter's polyline steps through such a trace a pixel at a time, this
// writes it a column run at a time. Pixels outside the buffer are left out.

#include <cstdint>
#include <span>

#include "core/AnalyserState.h"
#include "display/Sonagraph.h"

namespace tavri {

// True when every point's x is one more than the one before (and there are
// at least two points): the traces WriteColumnTrace takes.
bool IsColumnTrace(std::span<const Point> points);

// Writes the polyline through `points` (IsColumnTrace) in `colour`
// (0xAARRGGBB, as the buffer holds it).
void WriteColumnTrace(PixelBuffer image, std::span<const Point> points, std::uint32_t colour);

}  // namespace tavri
