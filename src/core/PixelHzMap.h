#pragma once
// How a display pixel reads as a frequency where the display shows a span of
// its own rather than whole bins from 0 Hz: pixel x reads
// startHz + x * hzPerPixel (x may be fractional).
namespace tavri {

struct PixelHzMap {
  double startHz = 0;     // frequency at pixel 0, Hz
  double hzPerPixel = 0;  // Hz from one pixel to the next, > 0

  double Hz(double x) const { return startHz + x * hzPerPixel; }
};

}  // namespace tavri
