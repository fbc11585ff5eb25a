/*
 * Builds a spectrum polyline. TracePixelScale settles the linear factor or the dB scale once. Walk
 * then places each bin at its x and sends every point that is not drawn to the base.
 */
#include "core/SpectrumTrace.h"

#include "core/Numeric.h"
#include "core/Scales.h"

namespace tavri {
namespace {

// The shared walk: yOf(value) gives a bin's y.
template <class YOf>
void Walk(const Bins& values, std::uint32_t halfRate, std::uint32_t bandwidth, int displayHeight, Polyline& out,
          YOf yOf) {
  const std::int32_t base = displayHeight - 2;
  const double binStep = BinStep(halfRate, bandwidth);
  int i = 1;
  // Bandwidth 0 gives a step of 2, so bins 1..255 land at x 2..510. Bin 256 would land at 512, so
  // the loop stops with i = 256, and points 256..511 all sit at (512, base).
  auto x = static_cast<std::int32_t>(Round(static_cast<Extended>(i) * binStep));
  while (x <= 511 && i <= 510) {
    out[i] = {x, yOf(i == 1 ? 1 : values[i])};
    ++i;
    x = static_cast<std::int32_t>(Round(static_cast<Extended>(i) * binStep));
  }
  for (int j = i; j <= PointCount; ++j) out[j] = {x, base};
}

}  // namespace

TracePixelScale::TracePixelScale(const TraceScale& scale, int displayHeight)
    : base_(displayHeight - 2), factor_(0.04L / (102 - static_cast<int>(scale.gain))) {
  if (scale.dbRange != 0) db_.emplace(DbWindowFor(scale.gain, scale.dbRange), displayHeight);
}

std::int32_t TracePixelScale::Y(std::int32_t value) const {
  if (db_) return db_->Y(value);
  // Trunc cuts towards zero and nothing clamps the result, so a value above the top of the display
  // yields a negative y.
  return static_cast<std::int32_t>(Trunc(base_ - static_cast<Extended>(value) * factor_));
}

void BuildSpectrumTrace(const Bins& values, std::uint32_t halfRate, std::uint32_t bandwidth, const TraceScale& scale,
                        int displayHeight, Polyline& out) {
  const TracePixelScale pixels(scale, displayHeight);
  Walk(values, halfRate, bandwidth, displayHeight, out, [&](std::int32_t value) { return pixels.Y(value); });
}

}  // namespace tavri
