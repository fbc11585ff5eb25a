#include "measure/SignalToNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"

namespace tavri {

namespace {

constexpr int FirstBin = 2;
constexpr int LastBin = BinCount / 2;

}  // namespace

std::optional<double> SignalToNoiseDb(const Bins& magnitudes, std::span<const int> peakBins, double sampleRate,
                                      double bandwidthHz) {
  std::array<std::int32_t, LastBin - FirstBin + 1> scan{};
  std::copy(magnitudes.begin() + FirstBin, magnitudes.begin() + LastBin + 1, scan.begin());
  auto middle = scan.begin() + scan.size() / 2;
  std::nth_element(scan.begin(), middle, scan.end());
  const Extended median = *middle;
  const Extended floorPerBin = median * median / std::numbers::ln2_v<Extended>;
  if (floorPerBin <= 0) return std::nullopt;

  // Each bin counted once, even when two peaks share a neighbour.
  std::array<bool, BinCount> taken{};
  Extended signal = 0;
  for (const int peak : peakBins) {
    for (int k = std::max(FirstBin, peak - 1); k <= std::min(LastBin, peak + 1); ++k) {
      if (taken[k]) continue;
      taken[k] = true;
      signal += static_cast<Extended>(magnitudes[k]) * magnitudes[k] - floorPerBin;
    }
  }
  if (signal <= 0) return std::nullopt;
  const Extended binsInBandwidth = bandwidthHz / (static_cast<Extended>(sampleRate) / BinCount);
  return static_cast<double>(10 * std::log10(signal / (floorPerBin * binsInBandwidth)));
}

}  // namespace tavri
