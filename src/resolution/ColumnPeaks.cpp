// The peaks the cursors track (ColumnSpectrum.h), apart from the drawing so
// that the columns need no interpolator.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/Numeric.h"
#include "core/ToneInterpolation.h"
#include "core/WindowFunction.h"
#include "resolution/ColumnSpectrum.h"

namespace tavri {
namespace {

// Half the width of the window's main lobe, in bins: a window of K cosine
// terms puts its first zero K bins either side of a tone (rectangular 1,
// Hann 2, Blackman-Harris 4, flat-top 5).
int MainLobeHalfWidth(WindowKind window) {
  return static_cast<int>(WindowTerms(window).size());
}

// The bins a peak may stand on: centres within the span, DC and the lowest
// bin left out, and a bin above it to compare with.
struct BinRange {
  std::ptrdiff_t first = 0;
  std::ptrdiff_t last = -1;
};

BinRange BinsShown(std::size_t size, double hzPerBin, const SpanMap& span) {
  if (!(hzPerBin > 0) || size < 4) return {};
  const Extended from = std::ceil(static_cast<Extended>(span.startHz) / hzPerBin);
  const Extended to = std::floor(static_cast<Extended>(span.stopHz) / hzPerBin);
  const auto top = static_cast<Extended>(size) - 2;
  return {static_cast<std::ptrdiff_t>(std::max<Extended>(from, 2)),
          static_cast<std::ptrdiff_t>(std::min<Extended>(to, top))};
}

// True when bin k tops a peak: above the bin below it, and the bins equal to
// it (a flat top) end in a lower one. A flat top counts once, at its lowest
// bin, so a tone halfway between two bins is not lost.
bool IsPeak(std::span<const double> m, std::ptrdiff_t k) {
  const auto at = [&](std::ptrdiff_t i) { return m[static_cast<std::size_t>(i)]; };
  if (!(at(k) > at(k - 1))) return false;
  const auto size = static_cast<std::ptrdiff_t>(m.size());
  std::ptrdiff_t j = k + 1;
  while (j < size && at(j) == at(k)) ++j;
  return j < size && at(j) < at(k);
}

// The strongest peak within `range` at least `distance` bins from bin `away`
// (away < 0: anywhere); the lowest bin wins a tie. -1 when there is none.
std::ptrdiff_t StrongestPeak(std::span<const double> m, BinRange range, std::ptrdiff_t away, std::ptrdiff_t distance) {
  std::ptrdiff_t best = -1;
  for (std::ptrdiff_t k = range.first; k <= range.last; ++k) {
    if (away >= 0 && std::abs(k - away) < distance) continue;
    if ((best < 0 || m[static_cast<std::size_t>(k)] > m[static_cast<std::size_t>(best)]) && IsPeak(m, k)) best = k;
  }
  return best;
}

double PeakHz(std::span<const double> m, std::ptrdiff_t k, double hzPerBin, WindowKind window) {
  return static_cast<double>(static_cast<Extended>(InterpolatePeak(m, static_cast<int>(k), window)) * hzPerBin);
}

}  // namespace

SpanPeaks TrackFskPeaks(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span, WindowKind window) {
  const BinRange range = BinsShown(magnitudes.size(), hzPerBin, span);
  const std::ptrdiff_t strongest = StrongestPeak(magnitudes, range, -1, 0);
  if (strongest < 0) return {};
  // A second peak on the strongest one's main lobe is a ripple of the same
  // tone, not a tone of its own.
  const std::ptrdiff_t second = StrongestPeak(magnitudes, range, strongest, MainLobeHalfWidth(window) + 1);
  if (second < 0) return {PeakHz(magnitudes, strongest, hzPerBin, window), -1};
  const std::ptrdiff_t lower = std::min(strongest, second);
  const std::ptrdiff_t higher = std::max(strongest, second);
  return {PeakHz(magnitudes, lower, hzPerBin, window), PeakHz(magnitudes, higher, hzPerBin, window)};
}

SpanPeaks TrackCwPeak(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span, WindowKind window) {
  const std::ptrdiff_t strongest = StrongestPeak(magnitudes, BinsShown(magnitudes.size(), hzPerBin, span), -1, 0);
  if (strongest < 0) return {};
  return {PeakHz(magnitudes, strongest, hzPerBin, window), -1};
}

}  // namespace tavri
