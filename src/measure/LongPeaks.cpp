/*
 * Each tracked cursor frequency is turned into a bin of the given spectrum, and that bin is moved
 * to the strongest local maximum near it. The search range is the cursor's tolerance converted to
 * bins plus a main lobe. LargestPeak scans a range with IsPeak. PeaksInSpectrum either searches
 * each cursor alone or, for a close FSK pair, finds two separated peaks in one shared range.
 */
#include "measure/LongPeaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/Numeric.h"
#include "measure/FskFigures.h"

namespace tavri {

namespace {

// Callers keep k within 2..size-2, so both neighbours exist; on a flat top only its highest bin
// counts, and a zero bin never does.
bool IsPeak(std::span<const double> m, int k) {
  return m[k] > 0 && m[k] >= m[k - 1] && m[k] > m[k + 1];
}

// The largest local maximum in low..high at least `apart` bins from
// `other` (apart 0: anywhere); 0 when there is none.
int LargestPeak(std::span<const double> m, int low, int high, int other = 0, int apart = 0) {
  int best = 0;
  for (int k = low; k <= high; ++k) {
    if (apart > 0 && std::abs(k - other) < apart) continue;
    // Ties keep the lower bin, and 0 can mean none because every range starts at bin 2.
    if (IsPeak(m, k) && (best == 0 || m[k] > m[best])) best = k;
  }
  return best;
}

}  // namespace

TrackedPeaks PeaksInSpectrum(const TrackedTones& tones, const SpectrumView& spectrum) {
  TrackedPeaks found{.Tracking = tones.Tracking};
  const std::span<const double> m = spectrum.Magnitudes;
  const int last = static_cast<int>(m.size()) - 2;
  const double binHz = spectrum.Res.HzPerBin;
  if (last < 2 || binHz <= 0) return found;
  const int lobe = LobeHalfWidthBins(spectrum.Res.Window);
  // Bins of the spectrum per tolerance.
  const double perTolerance = std::max(tones.ToleranceHz, 0.0) / binHz;
  // 0: no peak.
  const auto at = [&](double hz) {
    const Extended bin = hz / static_cast<Extended>(binHz);
    // At 10 Hz a bin, 1000 Hz gives bin 100; below bin 2 there is no peak, and anything above the
    // spectrum clamps to its last usable bin.
    return bin < 2 ? 0 : std::min(static_cast<int>(Round(bin)), last);
  };
  const auto alone = [&](double hz) {
    const int centre = at(hz);
    if (centre == 0) return 0;
    const int reach = static_cast<int>(std::ceil(perTolerance)) + lobe;
    const int peak = LargestPeak(m, std::max(2, centre - reach), std::min(last, centre + reach));
    return peak != 0 ? peak : centre;
  };

  const int mark = at(tones.MarkHz);
  const int space = at(tones.SpaceHz);
  const bool pair = tones.Tracking == MeasurementFigures::Kind::Fsk && mark != 0 && space != 0;
  if (!pair || std::abs(space - mark) >= 2 * ResolvableBins * perTolerance) {
    found.MarkBin = alone(tones.MarkHz);
    found.SpaceBin = alone(tones.SpaceHz);
    return found;
  }
  const int reach = static_cast<int>(std::ceil(2 * perTolerance)) + lobe;
  const int low = std::max(2, std::min(mark, space) - reach);
  const int high = std::min(last, std::max(mark, space) + reach);
  const int first = LargestPeak(m, low, high);
  // The joint range contains each cursor's own narrower range, so finding nothing here means each
  // cursor keeps its nearest bin.
  if (first == 0) {
    found.MarkBin = alone(tones.MarkHz);
    found.SpaceBin = alone(tones.SpaceHz);
    return found;
  }
  const int apart = static_cast<int>(std::ceil(LobeHz(spectrum.Res, ResolvableBins) / binHz));
  const int second = LargestPeak(m, low, high, first, apart);
  found.MarkBin = second == 0 ? first : std::min(first, second);
  found.SpaceBin = second == 0 ? first : std::max(first, second);
  return found;
}

}  // namespace tavri
