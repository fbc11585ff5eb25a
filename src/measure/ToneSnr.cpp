#include "measure/ToneSnr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/Numeric.h"
#include "measure/CwPitch.h"
#include "measure/SignalToNoise.h"

namespace tavri {

namespace {

constexpr int FirstBin = 2;
constexpr int LobeBins = 2 * ToneSnr::LobeReachBins + 1;
// A key-up buffer's lobe holds under this many times its bins' noise.
constexpr double KeyUpLobe = 2;
// The key-down share of the mean a buffer needs: at most MaxKeyDownShare,
// lowered to ShareSigmas standard deviations of a buffer's own lobe power
// below the mean, so that the noise cuts little of the mean's lower side.
constexpr double MaxKeyDownShare = 0.95;
constexpr double MinKeyDownShare = 0.5;
constexpr double ShareSigmas = 2;
// Buffers keyed for part of their length that pass the share read at
// least that share of the tone's power; most of those the key went up or
// down in near the window's ends, where it weighs little. Their effect on
// the mean, relative, for a share s: at most PartialLinear (1 - s) +
// PartialSquare (1 - s)^2 (keyed tones of 20 to 40 WpM at 8000 and 48000
// Hz: 0.006 at 0.95, 0.02 at 0.85, 0.05 at 0.67, 0.11 at 0.5); with a
// floor for the window's sidelobes and the noise's trimming.
constexpr double PartialLinear = 0.1;
constexpr double PartialSquare = 0.22;
constexpr double FloorAllowanceDb = 0.1;
// A buffer starts the tone's mean afresh when louder than LouderRestart
// times it by more than RestartSigmas of a buffer's own spread.
constexpr double RestartSigmas = 4;
// The cuts' shift of the key-down mean (CutShift): found in a few passes,
// and half of it allowed for in the uncertainty (it assumes the buffers'
// power spreads normally, and a keyed tone's partial buffers lie below).
constexpr int CutPasses = 3;
constexpr double CutAllowance = 0.5;
constexpr double DbPerRelative = 4.342944819;  // 10 / ln 10
// Key-up readings (effective count) before the noise is that of the key-up
// buffers alone: a key-down buffer the key went down in near the window's
// start keeps a little of the keying's sidebands beside the tone.
constexpr double KeyUpReadings = 4;

// The window's figures for noise in its bins: Rho[d], the correlation of
// the complex noise in bins d apart (|Rho| falls to 0 beyond the window's
// terms); Kw = n sum w^4 / (sum w^2)^2, by which the variance of a tone's
// power in noise exceeds the unwindowed transform's 2 T N; the variance of
// the lobe's summed noise power in N^2; the bins per independent noise
// power in a long run of bins.
struct WindowNoise {
  std::array<double, LobeBins> Rho2{};  // |Rho[d]|^2, d = 0..LobeBins-1
  double Kw = 1;
  double LobeVariance = LobeBins;
  double BinsPerIndependent = 1;
};

const WindowNoise& NoiseOfWindow() {
  static const WindowNoise figures = [] {
    WindowNoise f;
    const std::vector<double> w = WindowCoefficients(ToneSnr::Window, ToneSnr::Length);
    Extended sum2 = 0, sum4 = 0;
    for (const double v : w) {
      sum2 += static_cast<Extended>(v) * v;
      sum4 += static_cast<Extended>(v) * v * v * v;
    }
    f.Kw = static_cast<double>(ToneSnr::Length * sum4 / (sum2 * sum2));
    f.BinsPerIndependent = 0;
    for (int d = 0; d < LobeBins; ++d) {
      std::complex<Extended> c = 0;
      for (int n = 0; n < ToneSnr::Length; ++n) {
        const Extended angle = 2 * std::numbers::pi_v<Extended> * d * n / ToneSnr::Length;
        c += static_cast<Extended>(w[n]) * w[n] * std::complex<Extended>(std::cos(angle), -std::sin(angle));
      }
      f.Rho2[d] = static_cast<double>(std::norm(c) / (sum2 * sum2));
      f.BinsPerIndependent += (d == 0 ? 1 : 2) * f.Rho2[d];
    }
    f.LobeVariance = 0;
    for (int k = 0; k < LobeBins; ++k) {
      for (int j = 0; j < LobeBins; ++j) f.LobeVariance += f.Rho2[std::abs(k - j)];
    }
    return f;
  }();
  return figures;
}

int NearestBin(double hz, const Resolution& r) {
  return static_cast<int>(Round(static_cast<Extended>(hz) / r.HzPerBin));
}

}  // namespace

ToneSnr::ToneSnr() = default;
ToneSnr::~ToneSnr() = default;

void ToneSnr::Reset() {
  transform_.reset();
  resolution_ = {};
  seen_ = 0;
  Restart();
}

void ToneSnr::Restart() {
  toneBin_ = 0;
  lobe_.Reset();
  keyUpNoise_.Reset();
  keyDownNoise_.Reset();
  noiseBins_ = 0;
  sinceLobeS_ = sinceKeyUpS_ = sinceKeyDownS_ = 0;
}

const WeightedSpread& ToneSnr::Noise() const {
  return keyUpNoise_.EffectiveCount() >= KeyUpReadings || keyDownNoise_.Empty() ? keyUpNoise_ : keyDownNoise_;
}

double ToneSnr::NoiseRelative() const {
  const WeightedSpread& noise = Noise();
  if (noise.Empty() || !(noise.Mean() > 0)) return 1;
  const double independent =
      std::max(1.0, noise.EffectiveCount() * newShare_ * noiseBins_ / NoiseOfWindow().BinsPerIndependent);
  return std::max(1 / std::sqrt(independent), noise.StandardError() / noise.Mean());
}

double ToneSnr::LobeRelative() const {
  const double n = Noise().Mean(), l = lobe_.Mean();
  if (!(n > 0) || !(l > 0)) return 0;
  const double tone = std::max(0.0, l - LobeBins * n);
  const WindowNoise& w = NoiseOfWindow();
  return std::sqrt(2 * tone * n * w.Kw + w.LobeVariance * n * n) / l;
}

double ToneSnr::CutShift() const {
  const double n = Noise().Mean(), l = lobe_.Mean();
  const double spread = LobeRelative() * l;
  if (!(spread > 0) || !(n > 0)) return 0;
  // The key-up test and the key-down share both cut the lower side of a
  // full buffer's lobe power (normal about the true mean, of the buffers'
  // spread): the mean above a cut z deviations off lies phi(z) / Q(z)
  // deviations higher. The true mean is the read one less that shift.
  double shift = 0;
  for (int pass = 0; pass < CutPasses; ++pass) {
    const double mean = l - shift;
    const double cut = std::max(KeyUpLobe * LobeBins * n, KeyDownShare() * (mean - LobeBins * n) + LobeBins * n);
    const double z = (cut - mean) / spread;
    const double above = 0.5 * std::erfc(z / std::numbers::sqrt2);
    if (above < 1e-9) break;
    shift = spread * std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) / above;
  }
  return std::min(shift, l - LobeBins * n);
}

double ToneSnr::KeyDownShare() const {
  return std::clamp(1 - ShareSigmas * LobeRelative(), MinKeyDownShare, MaxKeyDownShare);
}

void ToneSnr::Add(const std::int16_t* samples, int count, double sampleRate, double toneHz, double smoothingS) {
  if (samples == nullptr || count <= 0 || !(sampleRate > 0)) return;
  if (!transform_ || transform_->SampleRate() != static_cast<std::uint32_t>(sampleRate)) {
    transform_ = std::make_unique<LongSpectrum>(Length, Window, static_cast<std::uint32_t>(sampleRate));
    resolution_ = {.HzPerBin = transform_->HzPerBin(), .Window = Window};
    seen_ = 0;
    Restart();
  }
  transform_->Push(samples, count);
  seen_ += count;
  const double seconds = count / sampleRate;
  sinceLobeS_ += seconds;
  sinceKeyUpS_ += seconds;
  sinceKeyDownS_ += seconds;
  smoothingS_ = smoothingS > 0 ? smoothingS : 1;
  newShare_ = std::min(1.0, static_cast<double>(count) / Length);
  // Until the ring is full its older part holds zeros, not the signal.
  if (seen_ < Length || !(toneHz > 0)) return;
  const int bin = NearestBin(toneHz, resolution_);
  const int last = transform_->BinCount() - 1;
  if (bin - LobeReachBins < FirstBin || bin + LobeReachBins > last) return;
  if (toneBin_ != 0 && std::abs(bin - toneBin_) > 1) Restart();
  toneBin_ = bin;

  transform_->Compute(0);
  const auto bins = transform_->Bins();
  std::array<double, 1> tone{toneHz};
  power_.resize(bins.size());
  for (std::size_t k = 0; k < bins.size(); ++k) power_[k] = std::norm(bins[k]);
  const LocalNoise beside = NoiseNearTones(power_, tone, resolution_);
  if (!(beside.PerBin > 0)) return;
  Extended lobe = 0;
  for (int k = bin - LobeReachBins; k <= bin + LobeReachBins; ++k) lobe += power_[k];
  const double l = static_cast<double>(lobe);

  const double noise = Noise().Mean() > 0 ? Noise().Mean() : beside.PerBin;
  const double excess = l - LobeBins * noise;
  const double memory = KeyUpMemory * smoothingS_;
  noiseBins_ = beside.Bins;
  if (l < KeyUpLobe * LobeBins * noise) {
    keyUpNoise_.Add(beside.PerBin, 1, std::exp(-sinceKeyUpS_ / memory));
    sinceKeyUpS_ = 0;
    return;
  }
  // A buffer louder than the mean by more than its noise explains: a new
  // tone, or the first full buffer after a partial one.
  const double mean = lobe_.Empty() ? 0 : lobe_.Mean() - LobeBins * noise;
  if (!lobe_.Empty() && (!(mean > 0) || excess > LouderRestart * mean + RestartSigmas * LobeRelative() * lobe_.Mean())) {
    lobe_.Reset();
    sinceLobeS_ = 0;
  }
  const bool keyDown = lobe_.Empty() ? excess >= KeyDownOverNoise * NoiseBandwidthBins(Window) * noise
                                     : excess >= KeyDownShare() * mean;
  if (!keyDown) return;
  lobe_.Add(l, 1, std::exp(-sinceLobeS_ / memory));
  sinceLobeS_ = 0;
  keyDownNoise_.Add(beside.PerBin, 1, std::exp(-sinceKeyDownS_ / memory));
  sinceKeyDownS_ = 0;
}

std::optional<double> ToneSnr::SnrDb() const {
  const double n = Noise().Mean();
  if (lobe_.Empty() || !(n > 0)) return std::nullopt;
  const double tone = lobe_.Mean() - CutShift() - LobeBins * n;
  if (!(tone > 0)) return std::nullopt;
  return 10 * std::log10(tone / n * resolution_.HzPerBin / ReferenceBandwidthHz);
}

std::optional<double> ToneSnr::SigmaDb() const {
  if (!SnrDb()) return std::nullopt;
  const double n = Noise().Mean(), l = lobe_.Mean();
  const double shift = CutShift();
  const double tone = l - shift - LobeBins * n;
  const double readings = std::max(1.0, lobe_.EffectiveCount() * newShare_);
  const double lobeRelative = std::max(LobeRelative() / std::sqrt(readings), lobe_.StandardError() / l);
  // The noise enters twice: in the ratio and in what is taken off the lobe.
  const double random = DbPerRelative * l / tone * std::hypot(lobeRelative, NoiseRelative());
  const double gap = 1 - KeyDownShare();
  const double partial = DbPerRelative * (PartialLinear * gap + PartialSquare * gap * gap);
  const double cut = DbPerRelative * CutAllowance * shift / tone;
  return std::hypot(std::hypot(random, partial), std::hypot(cut, FloorAllowanceDb));
}

std::optional<double> ToneSnr::NoiseDbfsPerHz() const {
  if (Noise().Empty()) return std::nullopt;
  return tavri::NoiseDbfsPerHz(Noise().Mean(), resolution_);
}

std::optional<double> ToneSnr::NoiseSigmaDb() const {
  if (Noise().Empty()) return std::nullopt;
  return DbPerRelative * NoiseRelative();
}

}  // namespace tavri
