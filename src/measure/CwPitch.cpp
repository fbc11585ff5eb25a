#include "measure/CwPitch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Fourier.h"
#include "core/WindowFunction.h"

namespace tavri {

namespace {

// The interpolators' worst bias in bins at a high ratio: Quinn's estimator
// is all but unbiased on the unwindowed transform, the windows' matched
// interpolators less so.
double BiasBins(WindowKind window) {
  return window == WindowKind::Rectangular ? 0.002 : 0.01;
}

}  // namespace

bool CwPitch::KeyUp(const ToneEstimate& estimate, std::span<const std::complex<double>> bins, double noisePerBin) {
  const bool known = keyUpNoise_.EffectiveCount() * keyUpBins_ >= KeyUpBins && keyUpNoise_.Mean() > 0;
  const double noise = known ? keyUpNoise_.Mean() : noisePerBin;
  if (!(noise > 0) || resolution_.HzPerBin <= 0) return false;
  const int last = static_cast<int>(bins.size()) - 1;
  // A tone near the cursor is not key-up, even away from the pitch (a new
  // tone, which the outliers' rule follows).
  if (estimate.Valid && estimate.Bin >= 0 && estimate.Bin <= last &&
      std::norm(bins[estimate.Bin]) >= KeyUpOverNoise * noise) {
    return false;
  }
  const int centre = !pitch_.Empty()  ? static_cast<int>(std::lround(pitch_.Mean() / resolution_.HzPerBin))
                     : estimate.Valid ? estimate.Bin
                                      : -1;
  const int lobe = LobeHalfWidthBins(resolution_.Window);
  if (centre - lobe < 2 || centre + lobe > last) return false;
  double sum = 0;
  for (int k = centre - lobe; k <= centre + lobe; ++k) sum += std::norm(bins[k]);
  const double mean = sum / (2 * lobe + 1);
  if (mean >= KeyUpOverNoise * noise) return false;
  keyUpBins_ = 2 * lobe + 1;
  keyUpNoise_.Add(mean, 1, std::exp(-sinceNoiseS_ / (KeyUpMemory * smoothingS_)));
  sinceNoiseS_ = 0;
  return true;
}

void CwPitch::Reset() {
  Restart();
  sincePitchS_ = 0;
  sincePowerS_ = 0;
  sinceNoiseS_ = 0;
  noisePerBin_ = 0;
  keyUpNoise_.Reset();
}

void CwPitch::Restart() {
  pitch_.Reset();
  power_.Reset();
  outliers_ = 0;
}

void CwPitch::Missed(double seconds) {
  sincePitchS_ += seconds;
  sincePowerS_ += seconds;
  sinceNoiseS_ += seconds;
}

LocalNoise CwPitch::Noise(const LocalNoise& around) const {
  if (keyUpNoise_.EffectiveCount() * keyUpBins_ < KeyUpBins || !(keyUpNoise_.Mean() > 0)) return around;
  // Neighbouring bins of a window share part of their noise, and
  // overlapping transforms part of their samples.
  const double count = keyUpNoise_.EffectiveCount() * keyUpBins_;
  return {.PerBin = keyUpNoise_.Mean(),
          .Bins = static_cast<int>(count),
          .Independent = std::max(1.0, count / NoiseBandwidthBins(resolution_.Window) * newShare_)};
}

CwPitch::Reading CwPitch::Add(const ToneEstimate& estimate, std::span<const std::complex<double>> bins,
                              double noisePerBin, double seconds, double smoothingS, double newShare,
                              const Resolution& resolution) {
  sincePitchS_ += seconds;
  sincePowerS_ += seconds;
  sinceNoiseS_ += seconds;
  smoothingS_ = smoothingS > 0 ? smoothingS : 1;
  newShare_ = std::clamp(newShare, 1e-3, 1.0);
  resolution_ = resolution;
  noisePerBin_ = noisePerBin;
  if (KeyUp(estimate, bins, noisePerBin)) return {};
  if (!estimate.Valid || estimate.Bin < 0 || estimate.Bin >= static_cast<int>(bins.size())) return {};
  const double peak = std::norm(bins[estimate.Bin]);
  if (!(peak > 0)) return {};
  // The estimate's amplitude is corrected for the scalloping: as a tone
  // centred on a bin would read; the noise in the peak bin is taken off.
  const double onBin = std::pow(estimate.Amplitude * BinCount / 2, 2);
  const double signal = onBin * std::max(0.0, 1 - noisePerBin / peak);
  if (noisePerBin > 0 ? signal < KeyDownOverNoise * noisePerBin : !(signal > 0)) return {};

  Reading reading;
  if (!power_.Empty() && signal > LouderRestart * power_.Mean()) {
    Restart();
    reading.Restarted = true;
  }
  if (!power_.Empty() && signal < KeyDownShare * power_.Mean()) return {};

  if (pitch_.EffectiveCount() >= SettledReadings) {
    const double perReading =
        std::sqrt(3 / (4 * std::numbers::pi * std::numbers::pi * (signal / std::max(noisePerBin, 1e-300)))) *
        NoiseBandwidthBins(resolution.Window) * resolution.HzPerBin;
    const double scale = std::max({pitch_.Spread(), perReading, 0.02 * resolution.HzPerBin});
    if (std::fabs(estimate.Hz - pitch_.Mean()) > OutlierSigmas * scale) {
      if (++outliers_ < OutlierRun) return reading;
      Restart();
      reading.Restarted = true;
    }
  }
  outliers_ = 0;
  const double keep = std::exp(-sincePitchS_ / smoothingS_);
  sincePitchS_ = 0;
  pitch_.Add(estimate.Hz, signal, keep);
  if (signal >= PowerShare * power_.Mean()) {
    power_.Add(signal, 1, std::exp(-sincePowerS_ / (KeyUpMemory * smoothingS_)));
    sincePowerS_ = 0;
  }
  reading.KeyDown = true;
  reading.Hz = estimate.Hz;
  return reading;
}

bool CwPitch::Gone() const {
  return pitch_.Empty() || sincePitchS_ > std::max(ToneGoneS, 3 * smoothingS_);
}

bool CwPitch::Settling() const {
  return !Gone() && pitch_.EffectiveCount() < SettledReadings;
}

std::optional<double> CwPitch::Hz() const {
  if (Gone() || Settling()) return std::nullopt;
  return pitch_.Mean();
}

std::optional<double> CwPitch::SigmaHz() const {
  if (Gone() || Settling()) return std::nullopt;
  const double independent = std::max(1.0, pitch_.EffectiveCount() * newShare_);
  const double snrPerBin = noisePerBin_ > 0 ? power_.Mean() / noisePerBin_ : 1e12;
  // Cramer-Rao: the variance of a tone's frequency over n samples at the
  // per-sample ratio rho is 6 / ((2 pi)^2 rho n^3) cycles^2 per sample, in
  // bins 3 / (4 pi^2 * ratio per bin); a window spends part of the samples,
  // which its noise bandwidth stands for.
  const double boundBins = std::sqrt(3 / (4 * std::numbers::pi * std::numbers::pi * snrPerBin)) *
                           NoiseBandwidthBins(resolution_.Window) / std::sqrt(independent);
  const double spreadHz = pitch_.Spread() / std::sqrt(independent);
  const double randomHz = std::max(spreadHz, boundBins * resolution_.HzPerBin);
  const double biasHz = BiasBins(resolution_.Window) * resolution_.HzPerBin;
  return std::hypot(randomHz, biasHz);
}

double CwPitch::RelativePowerSigma() const {
  if (power_.Empty() || !(power_.Mean() > 0)) return 0;
  const double independent = std::max(1.0, power_.EffectiveCount() * newShare_);
  // |S + W|^2 has a variance of 2 P N (plus N^2) per reading.
  const double snrPerBin = noisePerBin_ > 0 ? power_.Mean() / noisePerBin_ : 1e12;
  const double bound = std::sqrt(2 / snrPerBin + 1 / (snrPerBin * snrPerBin)) / std::sqrt(independent);
  const double spread = power_.Spread() / power_.Mean() / std::sqrt(independent);
  return std::max(bound, spread);
}

}  // namespace tavri
