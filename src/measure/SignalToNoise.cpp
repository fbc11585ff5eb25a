/*
 * Takes the noise floor per bin from the median magnitude, sums the floor-subtracted power of each
 * tracked peak's main lobe, and states the ratio in the reference bandwidth; the 512-point
 * overload copies the half spectrum and calls the general one.
 */
#include "measure/SignalToNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Numeric.h"

namespace tavri {

namespace {

constexpr int FirstBin = 2;

}  // namespace

std::optional<double> SignalToNoiseDb(std::span<const double> magnitudes, std::span<const int> peakBins,
                                      const Resolution& resolution, double bandwidthHz) {
  const int lastBin = static_cast<int>(magnitudes.size()) - 1;
  if (lastBin < FirstBin) return std::nullopt;
  // The median is taken on a copy because nth_element reorders it; bins 0 and 1 are left out.
  std::vector<double> scan(magnitudes.begin() + FirstBin, magnitudes.end());
  auto middle = scan.begin() + static_cast<std::ptrdiff_t>(scan.size() / 2);
  std::nth_element(scan.begin(), middle, scan.end());
  const Extended median = *middle;
  // For example, a median magnitude of 10 gives a floor of 100 / 0.693, about 144.3 power per bin.
  const Extended floorPerBin = median * median / std::numbers::ln2_v<Extended>;
  if (floorPerBin <= 0) return std::nullopt;

  // Each bin counted once, even when two peaks share a neighbour.
  std::vector<bool> taken(magnitudes.size());
  const int lobe = LobeHalfWidthBins(resolution.Window);
  Extended signal = 0;
  for (const int peak : peakBins) {
    // The lobe is clipped to FirstBin..lastBin, so a peak at bin 1 with a lobe of 1 adds only bin
    // 2.
    for (int k = std::max(FirstBin, peak - lobe); k <= std::min(lastBin, peak + lobe); ++k) {
      if (taken[k]) continue;
      taken[k] = true;
      signal += static_cast<Extended>(magnitudes[k]) * magnitudes[k] - floorPerBin;
    }
  }
  if (signal <= 0) return std::nullopt;
  // For example, 2500 Hz at 15.625 Hz per bin is 160 bins, which lowers the ratio by about 22 dB.
  const Extended binsInBandwidth = bandwidthHz / static_cast<Extended>(resolution.HzPerBin);
  return static_cast<double>(10 * std::log10(signal / (floorPerBin * binsInBandwidth)));
}

std::optional<double> SignalToNoiseDb(const Bins& magnitudes, std::span<const int> peakBins, double sampleRate,
                                      double bandwidthHz) {
  std::array<double, BinCount / 2 + 1> half{};
  std::copy(magnitudes.begin(), magnitudes.begin() + half.size(), half.begin());
  return SignalToNoiseDb(half, peakBins, DefaultResolution(sampleRate), bandwidthHz);
}

}  // namespace tavri
