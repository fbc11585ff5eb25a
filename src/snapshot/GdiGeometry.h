#pragma once
// Helpers shared by the parts of GdiPlayer: limits on what is drawn and
// measures of a logical-to-picture transform.

#include <QRectF>
#include <QTransform>

#include <cmath>

namespace tavri::gdi {

// Coordinates beyond this many pixels from the picture's origin are not
// drawn: real pictures never reach them, and the rasteriser's own limits
// lie not far above.
constexpr double CoordinateLimit = 1.0e6;

inline bool Finite(const QTransform& t) {
  return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
         std::isfinite(t.dx()) && std::isfinite(t.dy());
}

inline bool Drawable(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.right()) && std::isfinite(r.top()) && std::isfinite(r.bottom()) &&
         std::fabs(r.left()) <= CoordinateLimit && std::fabs(r.right()) <= CoordinateLimit &&
         std::fabs(r.top()) <= CoordinateLimit && std::fabs(r.bottom()) <= CoordinateLimit;
}

// How much the transform enlarges lengths, on average over both axes.
inline double LengthScale(const QTransform& t) {
  return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

}  // namespace tavri::gdi
