#pragma once
// Pixel values and traces that the window tests draw and read back.

#include <QColor>

#include "core/AnalyserState.h"

namespace tavri::test {

inline const QRgb White = qRgb(255, 255, 255);
inline const QRgb Blue = qRgb(0, 0, 255);
inline const QRgb Green = qRgb(0, 128, 0);
inline const QRgb Red = qRgb(255, 0, 0);

// A straight polyline along row y from x = 1 to x = 511.
inline Polyline Flat(int y) {
  Polyline line{};
  for (int i = 1; i <= PointCount; ++i) line[i] = {i, y};
  return line;
}

}  // namespace tavri::test
