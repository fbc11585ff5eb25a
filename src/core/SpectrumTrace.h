#pragma once
// Spectrum polylines from any row of bins, in the linear scale of the
// spectrum trace (SpecToPoints) or in dB: the live dB trace and the
// peak-hold trace.
//
// Every builder here follows SpecToPoints' geometry exactly: point i shows
// bin i at x = Round(i * BinStep(halfRate, bandwidth)); bins are drawn while
// x <= 511 and i <= 510; the remaining points up to 511 all lie at (x of the
// first bin not drawn, base), base = displayHeight - 2. Bin 1, the lowest,
// is drawn as the value 1, as the live trace flattens it. All 511 points are
// written on every call; nothing allocates.

#include <cstdint>
#include <optional>

#include "core/AnalyserState.h"
#include "core/DbScale.h"

namespace tavri {

// How a magnitude becomes a height.
struct TraceScale {
  std::uint16_t gain = 0;  // spectrum gain position, 0..100
  int dbRange = 0;         // 0: linear, as SpecToPoints; otherwise dB shown (DbScale.h)
};

// One value's y by `scale` on a display `displayHeight` pixels tall: the
// rule BuildSpectrumTrace applies to each bin, with its constants worked out
// once.
class TracePixelScale {
 public:
  TracePixelScale(const TraceScale& scale, int displayHeight);
  std::int32_t Y(std::int32_t value) const;

 private:
  std::optional<DbPixelScale> db_;  // set for a dB scale
  std::int32_t base_;
  double factor_;  // linear: pixels per unit of magnitude
};

// Builds `out` from `values`. Linear: y = Trunc(base - value * 0.04 /
// (102 - gain)), y may be negative. dB: y = DbY(value, DbWindowFor(gain,
// dbRange), displayHeight), always within 0..base.
void BuildSpectrumTrace(const Bins& values, std::uint32_t halfRate, std::uint32_t bandwidth, const TraceScale& scale,
                        int displayHeight, Polyline& out);

}  // namespace tavri
