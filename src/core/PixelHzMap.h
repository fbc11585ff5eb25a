#pragma once
// How a display pixel reads as a frequency where the display shows a span of
// its own rather than whole bins from 0 Hz. Linear (decadesPerPixel 0):
// pixel x reads startHz + x * hzPerPixel. Logarithmic (decadesPerPixel > 0,
// startHz > 0): pixel x reads startHz * 10^(x * decadesPerPixel). x may be
// fractional or outside the picture.
#include <cmath>

namespace tavri {

struct PixelHzMap {
  double startHz = 0;          // frequency at pixel 0, Hz
  double hzPerPixel = 0;       // linear: Hz from one pixel to the next, > 0
  double decadesPerPixel = 0;  // logarithmic: decades from one pixel to the next

  bool operator==(const PixelHzMap&) const = default;

  bool Log() const { return decadesPerPixel > 0; }
  double Hz(double x) const {
    if (Log()) return static_cast<double>(startHz * std::pow(10.0L, static_cast<long double>(x) * decadesPerPixel));
    return startHz + x * hzPerPixel;
  }
  // The pixel that reads `hz` (fractional); a logarithmic map places 0 Hz
  // and below at minus infinity.
  double Pixel(double hz) const {
    if (Log()) return static_cast<double>(std::log10(static_cast<long double>(hz) / startHz) / decadesPerPixel);
    return (hz - startHz) / hzPerPixel;
  }
};

}  // namespace tavri
