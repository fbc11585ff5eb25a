#include "measure/ToneNoise.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/DbScale.h"
#include "core/Numeric.h"
#include "core/WindowFunction.h"

namespace tavri {

namespace {

constexpr int FirstBin = 2;

int NearestBin(double hz, const Resolution& r) {
  return static_cast<int>(Round(static_cast<Extended>(hz) / r.HzPerBin));
}

// The mean of `values` without those above TrimOverMedian times their
// median; none when it is not above 0.
LocalNoise TrimmedMean(const std::vector<double>& values) {
  std::vector<double> sorted = values;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  const Extended ceiling = TrimOverMedian * static_cast<Extended>(*middle);
  Extended sum = 0;
  int count = 0;
  for (const double p : values) {
    if (p > ceiling) continue;
    sum += p;
    ++count;
  }
  if (count == 0 || sum <= 0) return {};
  return {.PerBin = static_cast<double>(sum / count), .Bins = count};
}

}  // namespace

LocalNoise NoiseNearTones(std::span<const double> power, std::span<const double> toneHz, const Resolution& resolution,
                          bool exactTones) {
  const int last = static_cast<int>(power.size()) - 1;
  if (last < FirstBin || resolution.HzPerBin <= 0) return {};
  const int lobe = LobeHalfWidthBins(resolution.Window);
  const int gap = std::max(lobe + 2, static_cast<int>(std::ceil(NoiseGapHz / resolution.HzPerBin)));
  const int span = std::max(NoiseSpanBins, static_cast<int>(std::ceil(NoiseSpanHz / resolution.HzPerBin)));

  std::vector<char> near(power.size(), 0);  // 1: in a neighbourhood; 2: too close to a tone
  bool anyTone = false;
  for (const double hz : toneHz) {
    if (!(hz > 0)) continue;
    anyTone = true;
    const int bin = NearestBin(hz, resolution);
    for (int k = std::max(0, bin - gap - span); k <= std::min(last, bin + gap + span); ++k) {
      if (near[k] == 0) near[k] = 1;
    }
  }
  for (const double hz : toneHz) {
    if (!(hz > 0)) continue;
    const int bin = NearestBin(hz, resolution);
    for (int k = std::max(0, bin - gap + 1); k <= std::min(last, bin + gap - 1); ++k) near[k] = 2;
  }
  // Each tone's mean power as if centred on a bin, from its lobe's bins.
  std::vector<std::pair<double, double>> leaking;  // (frequency in bins, power)
  if (exactTones) {
    for (const double hz : toneHz) {
      if (!(hz > 0)) continue;
      const double at = hz / resolution.HzPerBin;
      const int bin = NearestBin(hz, resolution);
      Extended inLobe = 0, response = 0;
      for (int k = std::max(0, bin - lobe); k <= std::min(last, bin + lobe); ++k) {
        inLobe += power[k];
        response += std::pow(WindowResponse(resolution.Window, k - at), 2);
      }
      if (response > 0) leaking.emplace_back(at, static_cast<double>(inLobe / response));
    }
  }
  std::vector<double> taken;
  std::vector<double> unsubtracted;
  Extended interference = 0;
  for (int k = std::max(FirstBin, lobe + 1); k <= last; ++k) {
    if (anyTone && near[k] != 1) continue;
    double p = power[k];
    unsubtracted.push_back(p);
    for (const auto& [at, tone] : leaking) {
      const double direct = WindowResponse(resolution.Window, k - at);
      const double image = WindowResponse(resolution.Window, k + at);
      p -= tone * (direct * direct + image * image);
      interference += 2 * tone * direct * image;
    }
    taken.push_back(p);
  }
  if (taken.empty()) return {};
  LocalNoise noise = TrimmedMean(taken);
  if (!(noise.PerBin > 0) && !leaking.empty()) {
    // What the leakage model leaves is not above 0 (a tone without noise,
    // or one whose leakage and image's interfere in step): the bins as
    // they are, leakage and all, bound the noise from above.
    LocalNoise bound = TrimmedMean(unsubtracted);
    if (bound.PerBin > 0) bound.LeakageShare = 1;  // the noise may be any part of it
    return bound;
  }
  if (noise.PerBin > 0)
    noise.LeakageShare = static_cast<double>(interference / static_cast<Extended>(taken.size())) / noise.PerBin;
  return noise;
}

std::optional<double> TonesSnrDb(std::span<const double> power, std::span<const double> toneHz, double noisePerBin,
                                 const Resolution& resolution, double bandwidthHz) {
  const int last = static_cast<int>(power.size()) - 1;
  if (!(noisePerBin > 0) || resolution.HzPerBin <= 0 || last < FirstBin) return std::nullopt;
  const int reach = LobeHalfWidthBins(resolution.Window) + 1;
  std::vector<bool> counted(power.size());
  Extended signal = 0;
  for (const double hz : toneHz) {
    if (!(hz > 0)) continue;
    const int bin = NearestBin(hz, resolution);
    for (int k = std::max(FirstBin, bin - reach); k <= std::min(last, bin + reach); ++k) {
      if (counted[k]) continue;
      counted[k] = true;
      signal += static_cast<Extended>(power[k]) - noisePerBin;
    }
  }
  if (signal <= 0) return std::nullopt;
  // The lobe's bins hold the tone's power times the window's noise bandwidth
  // in bins (Parseval), so the sum needs no window correction.
  return static_cast<double>(10 * std::log10(signal / noisePerBin * resolution.HzPerBin / bandwidthHz));
}

std::optional<double> NoiseDbfsPerHz(double noisePerBin, const Resolution& resolution) {
  if (!(noisePerBin > 0) || resolution.HzPerBin <= 0) return std::nullopt;
  const Extended perBin = noisePerBin / (static_cast<Extended>(FullScaleMagnitude) * FullScaleMagnitude);
  return static_cast<double>(
      10 * std::log10(perBin / (NoiseBandwidthBins(resolution.Window) * static_cast<Extended>(resolution.HzPerBin))));
}

double NoiseMeanSigmaDb(int bins, double independent) {
  const double count = std::max(1.0, bins * std::max(1.0, independent));
  return 10 / std::log(10.0) / std::sqrt(count);
}

}  // namespace tavri
