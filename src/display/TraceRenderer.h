#pragma once
// Drawing of the traces and cursors on a 32-bit bitmap (QImage::Format_RGB32),
// in the colours of display/Colours.h, without antialiasing, and with this
// line rule: a line's end point is not drawn. So a polyline through n points
// draws n - 1 segments and leaves its last point out, and a cursor line from
// (x, 0) to (x, h) covers rows 0 to h - 1. Coordinates outside the bitmap are clipped.

#include <QImage>

#include <cstdint>

#include "core/AnalyserState.h"
#include "display/Colours.h"

namespace tavri {

// White fill of the rectangle (0, 0) to (width, height), pixels.
void FillBackground(QImage& bitmap, int width, int height);

// One polyline, pen 1 pixel, through points 1 to 511 in order; blue unless
// another colour is given (the peak-hold trace).
void DrawTracePolyline(QImage& bitmap, const Polyline& points, const QColor& colour = TraceColour);

// Green line at x = markPos, then red line at x = spacePos, both from row 0
// to row height - 1 (the red one drawn last, so it wins where they meet).
void DrawCursorLines(QImage& bitmap, int height, std::uint16_t markPos, std::uint16_t spacePos);

}  // namespace tavri
