#include "measure/FskPairSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/Numeric.h"
#include "core/ToneInterpolation.h"
#include "measure/FskFigures.h"

namespace tavri {

namespace {

using Missing = MeasurementFigures::Missing;

// At most this many of the strongest peaks are paired.
constexpr std::size_t MaxPeaks = 24;

// The peak's fractional bin from the magnitudes above the floor.
double PeakHz(std::span<const double> power, int k, double floor, const Resolution& r) {
  std::array<double, 3> m{};
  for (int i = 0; i < 3; ++i) m[i] = std::sqrt(std::max(power[k - 1 + i] - floor, 0.0));
  return (k - 1 + InterpolatePeak(m, 1, r.Window)) * r.HzPerBin;
}

}  // namespace

double ShiftToleranceHz(const Resolution& resolution, double shiftHz) {
  return std::max(LobeHz(resolution, 2), 0.1 * shiftHz);
}

double NoiseFloorPower(std::span<const double> power, double buffers) {
  if (power.size() < 5) return 0;
  std::vector<double> bins(power.begin() + 2, power.end() - 1);
  const auto middle = bins.begin() + static_cast<std::ptrdiff_t>(bins.size() / 2);
  std::nth_element(bins.begin(), middle, bins.end());
  // Wilson and Hilferty: the median of a chi-squared of k degrees of
  // freedom is about k (1 - 2 / 9k)^3; a mean of M bins has k = 2M.
  const Extended m = std::max(buffers, 1.0);
  const Extended share = std::pow(1 - 1 / (9 * m), 3);
  return static_cast<double>(*middle / share);
}

FskPair FindFskPair(std::span<const double> power, const Resolution& resolution, double buffers,
                    const FskPairHints& hints) {
  FskPair pair;
  const int last = static_cast<int>(power.size()) - 2;
  const double binHz = resolution.HzPerBin;
  if (last < 3 || binHz <= 0) return pair;
  const double floor = NoiseFloorPower(power, buffers);
  pair.FloorPower = floor;

  std::vector<int> peaks;
  for (int k = 2; k <= last; ++k) {
    if (power[k] > power[k - 1] && power[k] >= power[k + 1] && power[k] > PeakOverFloor * floor) peaks.push_back(k);
  }
  if (peaks.empty()) return pair;
  if (peaks.size() > MaxPeaks) {
    std::nth_element(peaks.begin(), peaks.begin() + MaxPeaks, peaks.end(),
                     [&](int a, int b) { return power[a] > power[b]; });
    peaks.resize(MaxPeaks);
    std::sort(peaks.begin(), peaks.end());
  }

  const double resolvable = LobeHz(resolution, ResolvableBins);
  const bool cursors = hints.MarkHz > 0 && hints.SpaceHz - hints.MarkHz >= resolvable;
  const double referenceHz = cursors ? (hints.MarkHz + hints.SpaceHz) / 2 : hints.CentreHz;
  const double sought = hints.KnownShiftHz > 0 ? hints.KnownShiftHz : hints.LearnedShiftHz;
  if (sought > 0 && sought < resolvable && (hints.LearnedShiftHz <= 0 || hints.LearnedShiftHz < resolvable)) {
    pair.Why = Missing::TonesTooClose;
    const int strongest =
        *std::max_element(peaks.begin(), peaks.end(), [&](int a, int b) { return power[a] < power[b]; });
    pair.MarkBin = pair.SpaceBin = strongest;
    pair.MarkHz = pair.SpaceHz = PeakHz(power, strongest, floor, resolution);
    pair.MarkPower = pair.SpacePower = power[strongest] - floor;
    return pair;
  }
  const auto matches = [&](double spacingHz) {
    for (const double shift : {hints.KnownShiftHz, hints.LearnedShiftHz}) {
      if (shift >= resolvable && std::fabs(spacingHz - shift) <= ShiftToleranceHz(resolution, shift)) return true;
    }
    return false;
  };

  // The lowest bin between each peak and the next. A peak's bin is never
  // lower than the bin beside it, so the lowest bin between any two peaks
  // is the lowest of these gaps between them: one pass over the spectrum,
  // not one a pair.
  std::vector<double> gapLow(peaks.size());
  for (std::size_t a = 0; a + 1 < peaks.size(); ++a) {
    gapLow[a] = *std::min_element(power.begin() + peaks[a] + 1, power.begin() + peaks[a + 1]);
  }

  pair.Why = Missing::NoPair;
  double best = -1;
  bool bestMatched = false;
  for (std::size_t a = 0; a < peaks.size(); ++a) {
    double dip = HUGE_VAL;
    for (std::size_t b = a + 1; b < peaks.size(); ++b) {
      const int i = peaks[a], j = peaks[b];
      dip = std::min(dip, gapLow[b - 1]);
      const double spacing = (j - i) * binHz;
      if (spacing < resolvable) continue;
      const double weaker = std::min(power[i], power[j]);
      if (dip > DipRatio * weaker) continue;
      const bool matched = matches(spacing);
      if (bestMatched && !matched) continue;
      double score = weaker - floor;
      if (referenceHz > 0) {
        const double reach = hints.ReachHz > 0 ? hints.ReachHz : std::max(spacing, LobeHz(resolution, 4));
        const double away = ((i + j) * binHz / 2 - referenceHz) / reach;
        score /= 1 + away * away;
      }
      if ((matched && !bestMatched) || score > best) {
        best = score;
        bestMatched = matched;
        pair.MarkBin = i;
        pair.SpaceBin = j;
      }
    }
  }
  if (best < 0) return pair;
  pair.Why = Missing::Nothing;
  pair.ShiftMatched = bestMatched;
  pair.MarkHz = PeakHz(power, pair.MarkBin, floor, resolution);
  pair.SpaceHz = PeakHz(power, pair.SpaceBin, floor, resolution);
  pair.MarkPower = power[pair.MarkBin] - floor;
  pair.SpacePower = power[pair.SpaceBin] - floor;
  return pair;
}

}  // namespace tavri
