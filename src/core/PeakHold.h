#pragma once
// Peak hold: per bin, the highest value the spectrum has reached since the
// last clear. A new maximum shows at once; values below it leave it as it
// is; Clear starts again from silence. It holds the drawn spectrum (after
// averaging), so its trace lies on or above the live one.

#include "core/AnalyserState.h"
#include "core/SpectrumTrace.h"

namespace tavri {

class PeakHold {
 public:
  // Raises each bin's peak to `spectrum`'s value where that is higher.
  void Update(const Bins& spectrum);

  // Back to silence: every peak 0.
  void Clear();

  const Bins& Peaks() const { return peaks_; }

  // The peaks as a polyline with the live trace's geometry and scale
  // (BuildSpectrumTrace).
  void BuildTrace(std::uint32_t halfRate, std::uint32_t bandwidth, const TraceScale& scale, int displayHeight,
                  Polyline& out) const;

 private:
  Bins peaks_{};
};

}  // namespace tavri
