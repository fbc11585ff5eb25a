#pragma once
// Drawing of the traces and cursors on a 32-bit bitmap (QImage::Format_RGB32),
// in the colours of display/Colours.h, without antialiasing, and with this
// line rule: a line's end point is not drawn. So a polyline through n points
// draws n - 1 segments and leaves its last point out, and a cursor line from
// (x, 0) to (x, h) covers rows 0 to h - 1. Coordinates outside the bitmap are clipped.
//
// Each drawing goes on an ImageView: on the view's bitmap and, on a screen
// with a device pixel ratio above 1, on the view's device-resolution image
// as well, with the same logical coordinates: lines one device pixel wide
// (not the ratio wide), a cursor at logical x in device column x times the
// ratio, the line rule kept.

#include <QImage>

#include <cstdint>
#include <span>

#include "core/AnalyserState.h"
#include "display/Colours.h"

namespace tavri {

class ImageView;

// White fill of the rectangle (0, 0) to (width, height), logical pixels.
void FillBackground(ImageView& view, int width, int height);

// One polyline, pen 1 (device) pixel, through points 1 to 511 in order;
// blue unless another colour is given (the peak-hold trace).
void DrawTracePolyline(ImageView& view, const Polyline& points, const QColor& colour = TraceColour);

// A polyline through `points` in order, of any length (a trace one point a
// column of a display of any width), with the pen and line rule above.
void DrawTracePoints(ImageView& view, std::span<const Point> points, const QColor& colour = TraceColour);

// Green line at x = markPos, then red line at x = spacePos, both from row 0
// to row height - 1 (the red one drawn last, so it wins where they meet),
// one (device) pixel wide.
void DrawCursorLines(ImageView& view, int height, std::uint16_t markPos, std::uint16_t spacePos);

}  // namespace tavri
