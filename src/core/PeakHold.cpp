/*
 * Keeps a per-bin maximum of every spectrum passed to Update and draws it as a trace; a lower
 * value never lowers a peak, only Clear does.
 */
#include "core/PeakHold.h"

#include <algorithm>

namespace tavri {

void PeakHold::Update(const Bins& spectrum) {
  for (int i = 0; i < BinCount; ++i) peaks_[i] = std::max(peaks_[i], spectrum[i]);
}

void PeakHold::Clear() {
  peaks_.fill(0);
}

void PeakHold::BuildTrace(std::uint32_t halfRate, std::uint32_t bandwidth, const TraceScale& scale, int displayHeight,
                          Polyline& out) const {
  BuildSpectrumTrace(peaks_, halfRate, bandwidth, scale, displayHeight, out);
}

}  // namespace tavri
