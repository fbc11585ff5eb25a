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

// `picture` laid on white, as 32-bit RGB.
QImage OnWhite(const QImage& picture);

}  // namespace tavri::test
