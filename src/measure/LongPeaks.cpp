#include "measure/LongPeaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/Numeric.h"
#include "measure/FskFigures.h"

namespace tavri {

namespace {

bool IsPeak(std::span<const double> m, int k) {
  return m[k] > 0 && m[k] >= m[k - 1] && m[k] > m[k + 1];
}

// The largest local maximum in low..high at least `apart` bins from
// `other` (apart 0: anywhere); 0 when there is none.
int LargestPeak(std::span<const double> m, int low, int high, int other = 0, int apart = 0) {
  int best = 0;
  for (int k = low; k <= high; ++k) {
    if (apart > 0 && std::abs(k - other) < apart) continue;
    if (IsPeak(m, k) && (best == 0 || m[k] > m[best])) best = k;
  }
  return best;
}

}  // namespace

TrackedPeaks PeaksInSpectrum(const TrackedPeaks& peaks, const SpectrumView& spectrum, double sampleRate) {
  TrackedPeaks found = peaks;
  const std::span<const double> m = spectrum.Magnitudes;
  const int last = static_cast<int>(m.size()) - 2;
  if (last < 2) return found;
  // Bins of the spectrum per bin of the 512-point transform.
  const Extended per512 = sampleRate / BinCount / static_cast<Extended>(spectrum.Res.HzPerBin);
  const int lobe = LobeHalfWidthBins(spectrum.Res.Window);
  const auto at = [&](int bin512) { return std::clamp(static_cast<int>(Round(bin512 * per512)), 2, last); };
  const auto alone = [&](int bin512) {
    if (bin512 < 2) return bin512;
    const int reach = static_cast<int>(std::ceil(static_cast<double>(per512))) + lobe;
    const int centre = at(bin512);
    const int peak = LargestPeak(m, std::max(2, centre - reach), std::min(last, centre + reach));
    return peak != 0 ? peak : centre;
  };

  const bool pair = peaks.Tracking == MeasurementFigures::Kind::Fsk && peaks.MarkBin >= 2 && peaks.SpaceBin >= 2;
  if (!pair || std::abs(peaks.SpaceBin - peaks.MarkBin) >= 2 * ResolvableBins) {
    found.MarkBin = alone(peaks.MarkBin);
    found.SpaceBin = alone(peaks.SpaceBin);
    return found;
  }
  const int reach = static_cast<int>(std::ceil(static_cast<double>(2 * per512))) + lobe;
  const int low = std::max(2, at(std::min(peaks.MarkBin, peaks.SpaceBin)) - reach);
  const int high = std::min(last, at(std::max(peaks.MarkBin, peaks.SpaceBin)) + reach);
  const int first = LargestPeak(m, low, high);
  if (first == 0) {
    found.MarkBin = alone(peaks.MarkBin);
    found.SpaceBin = alone(peaks.SpaceBin);
    return found;
  }
  const int apart = static_cast<int>(std::ceil(LobeHz(spectrum.Res, ResolvableBins) / spectrum.Res.HzPerBin));
  const int second = LargestPeak(m, low, high, first, apart);
  found.MarkBin = second == 0 ? first : std::min(first, second);
  found.SpaceBin = second == 0 ? first : std::max(first, second);
  return found;
}

}  // namespace tavri
