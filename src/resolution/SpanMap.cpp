#include "resolution/SpanMap.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {
namespace {

SpanMap WholeBand(double bandHz, int columns) {
  return {0, bandHz, columns};
}

// The narrowest width allowed in a band: MinSpanBins bins, or the whole band
// where that is narrower.
Extended MinWidth(double bandHz, double hzPerBin) {
  return std::min<Extended>(static_cast<Extended>(MinSpanBins) * hzPerBin, bandHz);
}

// A span `width` wide starting at `start`, moved into 0..bandHz; width <=
// bandHz.
SpanMap Placed(Extended start, Extended width, double bandHz, int columns) {
  start = std::clamp<Extended>(start, 0, bandHz - width);
  const Extended stop = start + width;
  // The edges are set exactly, so a span moved against them reads 0 or the
  // band's edge to the last bit.
  if (stop >= bandHz) return {static_cast<double>(bandHz - width), bandHz, columns};
  return {static_cast<double>(start), static_cast<double>(stop), columns};
}

}  // namespace

double SpanMap::HzPerColumn() const {
  return static_cast<double>((static_cast<Extended>(stopHz) - startHz) / columns);
}

double SpanMap::ColumnHz(double x) const {
  return static_cast<double>(startHz + static_cast<Extended>(x) * (static_cast<Extended>(stopHz) - startHz) / columns);
}

double SpanMap::HzColumn(double hz) const {
  return static_cast<double>((static_cast<Extended>(hz) - startHz) * columns /
                             (static_cast<Extended>(stopHz) - startHz));
}

SpanMap SpanFromOptions(double startHz, double stopHz, double bandHz, int columns) {
  if (!std::isfinite(startHz) || !std::isfinite(stopHz)) return WholeBand(bandHz, columns);
  const double start = std::clamp(startHz, 0.0, bandHz);
  const double stop = std::clamp(stopHz, 0.0, bandHz);
  if (stop <= start) return WholeBand(bandHz, columns);
  return {start, stop, columns};
}

SpanMap ZoomSpan(const SpanMap& span, double factor, double anchorX, double bandHz, double hzPerBin) {
  if (!(factor > 0) || !std::isfinite(factor) || !std::isfinite(anchorX)) return ClampSpan(span, bandHz, hzPerBin);
  const Extended anchorHz = span.ColumnHz(anchorX);
  const Extended oldWidth = static_cast<Extended>(span.stopHz) - span.startHz;
  // The width is limited before the span is placed, so a zoom that reaches
  // the narrowest or the widest span still keeps the anchor where it was.
  const Extended width = std::clamp<Extended>(oldWidth / factor, MinWidth(bandHz, hzPerBin), bandHz);
  const Extended start = anchorHz - static_cast<Extended>(anchorX) * width / span.columns;
  return Placed(start, width, bandHz, span.columns);
}

SpanMap PanSpan(const SpanMap& span, double fraction, double bandHz) {
  const Extended width = std::min<Extended>(static_cast<Extended>(span.stopHz) - span.startHz, bandHz);
  if (!std::isfinite(fraction)) return Placed(span.startHz, width, bandHz, span.columns);
  return Placed(span.startHz + static_cast<Extended>(fraction) * width, width, bandHz, span.columns);
}

SpanMap ClampSpan(const SpanMap& span, double bandHz, double hzPerBin) {
  if (!std::isfinite(span.startHz) || !std::isfinite(span.stopHz)) return WholeBand(bandHz, span.columns);
  Extended start = span.startHz;
  Extended width = static_cast<Extended>(span.stopHz) - start;
  if (width >= bandHz) return WholeBand(bandHz, span.columns);
  const Extended minWidth = MinWidth(bandHz, hzPerBin);
  if (width < minWidth) {  // widened about its centre
    start -= (minWidth - width) / 2;
    width = minWidth;
  }
  return Placed(start, width, bandHz, span.columns);
}

bool IsWholeBand(const SpanMap& span, double bandHz) {
  // A hair of tolerance for a span zoomed out and back by real factors.
  const Extended tolerance = static_cast<Extended>(bandHz) * 1e-9L;
  return span.startHz <= tolerance && span.stopHz >= bandHz - tolerance;
}

}  // namespace tavri
