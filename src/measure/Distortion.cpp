#include "measure/Distortion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/DbScale.h"
#include "core/Numeric.h"

namespace tavri {

namespace {

// A bin's power over that of a full-scale tone's bin.
Extended BinPower(const SpectrumView& spectrum, int k) {
  return std::norm(spectrum.Bins[k]) / (static_cast<Extended>(FullScaleMagnitude) * FullScaleMagnitude);
}

int LastBin(const SpectrumView& spectrum) {
  return static_cast<int>(spectrum.Bins.size()) - 1;
}

int NearestBin(double hz, const Resolution& r) {
  return static_cast<int>(Round(static_cast<Extended>(hz) / r.HzPerBin));
}

// Marks the main lobe around `bin` in `taken`.
void TakeLobe(std::vector<bool>& taken, int bin, int lobe) {
  const int last = static_cast<int>(taken.size()) - 1;
  for (int k = std::max(0, bin - lobe); k <= std::min(last, bin + lobe); ++k) taken[k] = true;
}

// Mean noise power per bin: the median of the bins not taken, over ln 2;
// 0 when none is left.
Extended NoisePerBin(const SpectrumView& spectrum, const std::vector<bool>& taken) {
  std::vector<Extended> powers;
  for (int k = FirstDistortionBin; k <= LastBin(spectrum); ++k) {
    if (!taken[k]) powers.push_back(BinPower(spectrum, k));
  }
  if (powers.empty()) return 0;
  const auto middle = powers.begin() + static_cast<std::ptrdiff_t>(powers.size() / 2);
  std::nth_element(powers.begin(), middle, powers.end());
  return *middle / std::numbers::ln2_v<Extended>;
}

// The lobes of the tones and their harmonics, and the DC lobe.
std::vector<bool> TonesTaken(const SpectrumView& spectrum, std::span<const double> toneHz) {
  std::vector<bool> taken(spectrum.Bins.size());
  const int lobe = LobeHalfWidthBins(spectrum.Res.Window);
  TakeLobe(taken, 0, lobe);
  for (const double hz : toneHz) {
    if (!(hz > 0) || spectrum.Res.HzPerBin <= 0) continue;
    for (int h = 1; h <= LastHarmonic; ++h) {
      const int bin = NearestBin(h * hz, spectrum.Res);
      if (bin > LastBin(spectrum)) break;
      TakeLobe(taken, bin, lobe);
    }
  }
  return taken;
}

// A bin beside a tone still belongs to it while it holds more than this
// many times the mean noise per bin.
constexpr Extended LeakageOverNoise = 2;

// The power of the tone around `bin`, less `noise` per bin, never below 0:
// its main lobe (`lobe` bins either side), widened while the next bin out
// holds more than LeakageOverNoise times the noise (a window's side lobes, a
// tone between bins of the unwindowed transform leaking), up to `most` bins
// either side.
Extended TonePower(const SpectrumView& spectrum, int bin, int lobe, int most, Extended noise) {
  const int last = LastBin(spectrum);
  int low = std::max(FirstDistortionBin, bin - lobe);
  int high = std::min(last, bin + lobe);
  const int lowest = std::max(FirstDistortionBin, bin - std::max(lobe, most));
  const int highest = std::min(last, bin + std::max(lobe, most));
  while (low > lowest && BinPower(spectrum, low - 1) > LeakageOverNoise * noise) --low;
  while (high < highest && BinPower(spectrum, high + 1) > LeakageOverNoise * noise) ++high;
  Extended power = 0;
  for (int k = low; k <= high; ++k) power += BinPower(spectrum, k) - noise;
  return std::max<Extended>(power, 0);
}

double Db(Extended ratio) {
  return static_cast<double>(10 * std::log10(ratio));
}

double Percent(Extended ratio) {
  return static_cast<double>(100 * std::sqrt(ratio));
}

}  // namespace

std::optional<double> NoiseDensityDbfsPerHz(const SpectrumView& spectrum, std::span<const double> toneHz) {
  if (LastBin(spectrum) < FirstDistortionBin || spectrum.Res.HzPerBin <= 0) return std::nullopt;
  const Extended noise = NoisePerBin(spectrum, TonesTaken(spectrum, toneHz));
  if (noise <= 0) return std::nullopt;
  return Db(noise / (NoiseBandwidthBins(spectrum.Res.Window) * static_cast<Extended>(spectrum.Res.HzPerBin)));
}

std::optional<DistortionFigures> MeasureDistortion(const SpectrumView& spectrum, double toneHz, double sampleRate) {
  const Resolution& r = spectrum.Res;
  if (r.HzPerBin <= 0 || !(toneHz > 0)) return std::nullopt;
  const int bin = NearestBin(toneHz, r);
  if (bin < FirstDistortionBin || bin > LastBin(spectrum)) return std::nullopt;
  const std::vector<bool> taken = TonesTaken(spectrum, std::span<const double>(&toneHz, 1));
  const Extended noise = NoisePerBin(spectrum, taken);
  const int lobe = LobeHalfWidthBins(r.Window);

  // A tone's leakage reaches at most half way to its second harmonic.
  const int most = bin / 2;
  const Extended fundamental = TonePower(spectrum, bin, lobe, most, noise);
  if (fundamental <= 0) return std::nullopt;
  DistortionFigures figures;
  Extended harmonics = 0;
  for (int h = 2; h <= LastHarmonic && h * static_cast<Extended>(toneHz) < sampleRate / 2.0L; ++h) {
    const int at = NearestBin(h * toneHz, r);
    if (at > LastBin(spectrum)) break;
    harmonics += TonePower(spectrum, at, lobe, most, noise);
    ++figures.Harmonics;
  }
  Extended total = 0;
  for (int k = FirstDistortionBin; k <= LastBin(spectrum); ++k) total += BinPower(spectrum, k);
  const Extended residual = total - fundamental;

  // A ratio of 0 (no harmonic, no noise) reads as minus infinity dB.
  figures.ThdDb = Db(harmonics / fundamental);
  figures.ThdPercent = Percent(harmonics / fundamental);
  if (residual > 0) {
    figures.ThdNDb = Db(residual / total);
    figures.ThdNPercent = Percent(residual / total);
    figures.SinadDb = Db(total / residual);
  } else {
    figures.ThdNDb = -std::numeric_limits<double>::infinity();
    figures.SinadDb = std::numeric_limits<double>::infinity();
  }
  return figures;
}

}  // namespace tavri
