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

// A logarithmic span from `start` (> 0) spanning `ratio` (stop / start),
// moved into lowestHz..bandHz with the ratio kept where the band allows, and
// at least MinWidth wide at its start.
SpanMap LogPlaced(Extended start, Extended ratio, double lowestHz, double bandHz, double hzPerBin, int columns) {
  const Extended most = static_cast<Extended>(bandHz) / lowestHz;
  if (!(ratio >= 1) || !std::isfinite(static_cast<double>(ratio)) || ratio >= most) {
    return {lowestHz, bandHz, columns, true};
  }
  start = std::clamp<Extended>(start, lowestHz, bandHz / ratio);
  const Extended minWidth = MinWidth(bandHz, hzPerBin);
  if (start * (ratio - 1) < minWidth) {  // widened about its geometric centre
    const Extended centre = start * std::sqrt(ratio);
    const Extended least = std::min((minWidth + std::sqrt(minWidth * minWidth + 4 * centre * centre)) / (2 * centre),
                                    most);  // stop / start with stop - start = minWidth around the centre
    ratio = least * least;
    if (ratio >= most) return {lowestHz, bandHz, columns, true};
    start = centre / least;
    if (start < lowestHz) {  // against the lowest edge: exactly the narrowest width up from it
      start = lowestHz;
      ratio = std::min((start + minWidth) / start, most);
    }
    start = std::clamp<Extended>(start, lowestHz, bandHz / ratio);
  }
  const Extended stop = start * ratio;
  if (stop >= bandHz) return {static_cast<double>(bandHz / ratio), bandHz, columns, true};
  return {static_cast<double>(start), static_cast<double>(stop), columns, true};
}

// The ratio a logarithmic span shows (stop / start), or 0 when unusable.
Extended LogRatio(const SpanMap& span) {
  if (!(span.startHz > 0) || !std::isfinite(span.startHz) || !std::isfinite(span.stopHz)) return 0;
  return static_cast<Extended>(span.stopHz) / span.startHz;
}

}  // namespace

double SpanMap::HzPerColumn() const {
  return static_cast<double>((static_cast<Extended>(stopHz) - startHz) / columns);
}

PixelHzMap SpanMap::Pixels() const {
  if (log) {
    return {startHz, 0,
            static_cast<double>(std::log10(static_cast<Extended>(stopHz) / startHz) / static_cast<Extended>(columns))};
  }
  return {startHz, HzPerColumn()};
}

double SpanMap::ColumnHz(double x) const {
  if (log) {
    return static_cast<double>(startHz * std::pow(static_cast<Extended>(stopHz) / startHz,
                                                  static_cast<Extended>(x) / static_cast<Extended>(columns)));
  }
  return static_cast<double>(startHz + static_cast<Extended>(x) * (static_cast<Extended>(stopHz) - startHz) / columns);
}

double SpanMap::HzColumn(double hz) const {
  if (log) {
    return static_cast<double>(std::log(static_cast<Extended>(hz) / startHz) * columns /
                               std::log(static_cast<Extended>(stopHz) / startHz));
  }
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
  if (span.log) {
    const Extended ratio = LogRatio(span);
    if (!(ratio > 1)) return ClampSpan(span, bandHz, hzPerBin);
    const Extended anchorHz = span.ColumnHz(anchorX);
    const Extended lowest = LogLowestHz(hzPerBin);
    const Extended next =
        std::min(std::pow(ratio, 1 / static_cast<Extended>(factor)), static_cast<Extended>(bandHz) / lowest);
    const Extended start = anchorHz / std::pow(next, static_cast<Extended>(anchorX) / span.columns);
    return LogPlaced(start, next, static_cast<double>(lowest), bandHz, hzPerBin, span.columns);
  }
  const Extended anchorHz = span.ColumnHz(anchorX);
  const Extended oldWidth = static_cast<Extended>(span.stopHz) - span.startHz;
  // The width is limited before the span is placed, so a zoom that reaches
  // the narrowest or the widest span still keeps the anchor where it was.
  const Extended width = std::clamp<Extended>(oldWidth / factor, MinWidth(bandHz, hzPerBin), bandHz);
  const Extended start = anchorHz - static_cast<Extended>(anchorX) * width / span.columns;
  return Placed(start, width, bandHz, span.columns);
}

SpanMap PanSpan(const SpanMap& span, double fraction, double bandHz) {
  if (span.log) {  // the lowest edge is kept by the clamp that follows every change
    const Extended ratio = LogRatio(span);
    if (!(ratio > 1) || !std::isfinite(fraction)) return span;
    const Extended start = std::min<Extended>(span.startHz * std::pow(ratio, static_cast<Extended>(fraction)),
                                              static_cast<Extended>(bandHz) / ratio);
    if (start * ratio >= bandHz) return {static_cast<double>(bandHz / ratio), bandHz, span.columns, true};
    return {static_cast<double>(start), static_cast<double>(start * ratio), span.columns, true};
  }
  const Extended width = std::min<Extended>(static_cast<Extended>(span.stopHz) - span.startHz, bandHz);
  if (!std::isfinite(fraction)) return Placed(span.startHz, width, bandHz, span.columns);
  return Placed(span.startHz + static_cast<Extended>(fraction) * width, width, bandHz, span.columns);
}

SpanMap ClampSpan(const SpanMap& span, double bandHz, double hzPerBin) {
  if (span.log) {
    return LogPlaced(span.startHz, LogRatio(span), LogLowestHz(hzPerBin), bandHz, hzPerBin, span.columns);
  }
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

bool IsWholeBand(const SpanMap& span, double bandHz, double lowestHz) {
  // A hair of tolerance for a span zoomed out and back by real factors.
  const Extended tolerance = static_cast<Extended>(bandHz) * 1e-9L;
  return span.startHz <= lowestHz + tolerance && span.stopHz >= bandHz - tolerance;
}

double LogLowestHz(double hzPerBin) {
  return std::isfinite(hzPerBin) ? std::max(LogFloorHz, hzPerBin) : LogFloorHz;
}

SpanMap LogSpan(const SpanMap& span, double bandHz, double hzPerBin) {
  const double lowest = LogLowestHz(hzPerBin);
  const bool usable = std::isfinite(span.startHz) && std::isfinite(span.stopHz) && span.stopHz > span.startHz;
  if (!usable) return {lowest, bandHz, span.columns, true};
  const double start = std::max(span.startHz, lowest);
  return ClampSpan({start, std::max(span.stopHz, start), span.columns, true}, bandHz, hzPerBin);
}

}  // namespace tavri
