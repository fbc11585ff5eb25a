#pragma once
// Comparing our rendering of a picture with a producer's own rendering of
// it (Inkscape's or ImageMagick's PNG). The producers smooth edges and may
// place an edge a pixel away from ours, so a pixel counts as wrong only
// when its colour lies outside the range of colours that the other picture
// has within one pixel of it (a smoothed edge mixes the colours on either
// side). Both pictures are first laid on white, as a page shows them.

#include <QImage>

namespace tavri::test {

// How far (0..255) a colour channel may lie outside that range.
constexpr int SameColourTolerance = 48;

// Pixels of `ours` whose colour is not found around the same place in
// `reference`, plus the same the other way round. -1 when the sizes differ.
int StrayPixels(const QImage& ours, const QImage& reference);

// Stray pixels still taken as the same drawing: 1% of the picture, at
// least 4. Smoothing, half-pixel placement and the rounding of clip edges
// cost a few dozen; a fault (a line too many, a dash missing, a box instead
// of an ellipse) costs hundreds.
int AllowedStrayPixels(QSize size);

// `picture` laid on white, as 32-bit RGB.
QImage OnWhite(const QImage& picture);

}  // namespace tavri::test
