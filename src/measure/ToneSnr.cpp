#include "measure/ToneSnr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/Numeric.h"
#include "core/WindowFunction.h"
#include "measure/CwPitch.h"
#include "measure/SignalToNoise.h"

namespace tavri {

namespace {

constexpr int FirstBin = 2;
// The window's noise correlation reaches this many bins (Rho is 0 beyond).
constexpr int CorrelationBins = 2 * ToneSnr::LobeReachBins + 1;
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
// A keyed pair's sidebands fall off slowly (a continuous-phase keying at
// 45.45 Bd still stands near the noise of a 30 dB ratio 150 Hz beside its
// tones): the noise beside a pair is read at least this far from them.
constexpr double PairGapHz = 500;
// Sidebands beyond this many times the pair's spacing fall as the fourth
// power of the distance (SidebandPerBin).
constexpr double FarSpacings = 2;
// A pair read elsewhere for this long is a new pair, seconds.
constexpr double PairMoveS = 0.3;
// What is left of them there is taken off (SidebandPerBin), at most
// MaxSidebandShare of the noise read; SidebandAllowance of it stands in the
// uncertainty for the sidebands' shape, and the halves' difference spreads
// about SidebandSpreadFactor times the whole neighbourhood's mean.
constexpr double MaxSidebandShare = 0.5;
constexpr double SidebandAllowance = 0.25;
constexpr double SidebandSpreadFactor = 2;

// The window's figures for noise in its bins: Rho[d], the correlation of
// the complex noise in bins d apart (|Rho| falls to 0 beyond the window's
// terms); Kw = n sum w^4 / (sum w^2)^2, by which the variance of a tone's
// power in noise exceeds the unwindowed transform's 2 T N; the bins per
// independent noise power in a long run of bins.
struct WindowNoise {
  std::array<double, CorrelationBins> Rho2{};  // |Rho[d]|^2, d = 0..CorrelationBins-1
  double Kw = 1;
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
    for (int d = 0; d < CorrelationBins; ++d) {
      std::complex<Extended> c = 0;
      for (int n = 0; n < ToneSnr::Length; ++n) {
        const Extended angle = 2 * std::numbers::pi_v<Extended> * d * n / ToneSnr::Length;
        c += static_cast<Extended>(w[n]) * w[n] * std::complex<Extended>(std::cos(angle), -std::sin(angle));
      }
      f.Rho2[d] = static_cast<double>(std::norm(c) / (sum2 * sum2));
      f.BinsPerIndependent += (d == 0 ? 1 : 2) * f.Rho2[d];
    }
    return f;
  }();
  return figures;
}

// The variance, in N^2, of the summed noise power of `bins` neighbouring
// bins: each pair of bins d apart shares |Rho[d]|^2 of it.
double LobeVariance(int bins) {
  const WindowNoise& w = NoiseOfWindow();
  double variance = 0;
  for (int d = -(bins - 1); d <= bins - 1; ++d) {
    const int apart = std::abs(d);
    if (apart < CorrelationBins) variance += (bins - apart) * w.Rho2[apart];
  }
  return variance;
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
  lowBin_ = highBin_ = 0;
  pair_ = false;
  lobeBins_ = 2 * LobeReachBins + 1;
  lobe_.Reset();
  keyUpNoise_.Reset();
  keyDownNoise_.Reset();
  sideband_.Reset();
  noiseBins_ = 0;
  sinceLobeS_ = sinceKeyUpS_ = sinceKeyDownS_ = 0;
  movedS_ = 0;
}

const WeightedSpread& ToneSnr::Noise() const {
  return keyUpNoise_.EffectiveCount() >= KeyUpReadings || keyDownNoise_.Empty() ? keyUpNoise_ : keyDownNoise_;
}

double ToneSnr::NoiseMean() const {
  const double beside = Noise().Mean();
  if (!pair_ || sideband_.Empty()) return beside;
  return beside - std::clamp(sideband_.Mean(), 0.0, MaxSidebandShare * beside);
}

double ToneSnr::NoiseRelative() const {
  const WeightedSpread& noise = Noise();
  if (noise.Empty() || !(noise.Mean() > 0)) return 1;
  const double independent =
      std::max(1.0, noise.EffectiveCount() * newShare_ * noiseBins_ / NoiseOfWindow().BinsPerIndependent);
  const double random = std::max(1 / std::sqrt(independent), noise.StandardError() / noise.Mean());
  if (!pair_ || sideband_.Empty()) return random;
  // The sidebands taken off: their own spread (the halves' difference
  // spreads about SidebandSpreadFactor times the whole mean's), and
  // SidebandAllowance of them for the model's shape.
  const double mean = NoiseMean();
  const double taken = noise.Mean() - mean;
  const double spread = std::max(SidebandSpreadFactor * random * noise.Mean(), sideband_.StandardError());
  return std::hypot(random * noise.Mean(), spread, SidebandAllowance * taken) / mean;
}

double ToneSnr::LobeRelative() const {
  const double n = NoiseMean(), l = lobe_.Mean();
  if (!(n > 0) || !(l > 0)) return 0;
  const double tone = std::max(0.0, l - lobeBins_ * n);
  const WindowNoise& w = NoiseOfWindow();
  return std::sqrt(2 * tone * n * w.Kw + LobeVariance(lobeBins_) * n * n) / l;
}

double ToneSnr::CutShift() const {
  const double n = NoiseMean(), l = lobe_.Mean();
  const double spread = LobeRelative() * l;
  if (pair_ || !(spread > 0) || !(n > 0)) return 0;
  // The key-up test and the key-down share both cut the lower side of a
  // full buffer's lobe power (normal about the true mean, of the buffers'
  // spread): the mean above a cut z deviations off lies phi(z) / Q(z)
  // deviations higher. The true mean is the read one less that shift.
  double shift = 0;
  for (int pass = 0; pass < CutPasses; ++pass) {
    const double mean = l - shift;
    const double cut = std::max(KeyUpLobe * lobeBins_ * n, KeyDownShare() * (mean - lobeBins_ * n) + lobeBins_ * n);
    const double z = (cut - mean) / spread;
    const double above = 0.5 * std::erfc(z / std::numbers::sqrt2);
    if (above < 1e-9) break;
    shift = spread * std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) / above;
  }
  return std::min(shift, l - lobeBins_ * n);
}

double ToneSnr::KeyDownShare() const {
  return std::clamp(1 - ShareSigmas * LobeRelative(), MinKeyDownShare, MaxKeyDownShare);
}

void ToneSnr::Add(const std::int16_t* samples, int count, double sampleRate, double toneHz, double smoothingS) {
  Read(samples, count, sampleRate, toneHz, toneHz, false, smoothingS);
}

void ToneSnr::AddPair(const std::int16_t* samples, int count, double sampleRate, double lowHz, double highHz,
                      double smoothingS) {
  if (!(lowHz > 0) || !(highHz > 0)) {
    // One tone known: it stands for the pair, on in every buffer.
    lowHz = highHz = std::max(lowHz, highHz);
  }
  Read(samples, count, sampleRate, std::min(lowHz, highHz), std::max(lowHz, highHz), true, smoothingS);
}

void ToneSnr::Read(const std::int16_t* samples, int count, double sampleRate, double lowHz, double highHz, bool pair,
                   double smoothingS) {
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
  if (seen_ < Length || !(lowHz > 0)) return;
  const int low = NearestBin(lowHz, resolution_);
  const int high = NearestBin(highHz, resolution_);
  const int last = transform_->BinCount() - 1;
  if (low - LobeReachBins < FirstBin || high + LobeReachBins > last) return;
  // A pair's tones may come from the cursors' bins before they are measured
  // (up to half a bin of the display's transform away), and a single
  // buffer's pair may be wrong: a pair elsewhere for under PairMoveS is
  // passed over.
  const int moves = pair ? 2 : 1;
  if (lowBin_ != 0 && (std::abs(low - lowBin_) > moves || std::abs(high - highBin_) > moves || pair != pair_)) {
    movedS_ += seconds;
    if (pair && pair_ && movedS_ < PairMoveS) return;
    Restart();
  }
  movedS_ = 0;
  lowBin_ = low;
  highBin_ = high;
  pair_ = pair;
  lobeBins_ = high - low + 1 + 2 * LobeReachBins;

  transform_->Compute(0);
  const auto bins = transform_->Bins();
  power_.resize(bins.size());
  for (std::size_t k = 0; k < bins.size(); ++k) power_[k] = std::norm(bins[k]);
  // The lobe's bins, as tones on every bin from the lowest to the highest,
  // are kept out of the noise; a pair's keying sidebands too, PairGapHz
  // either side of it (NoiseNearTones keeps its own gap beyond those).
  const int ownGap =
      std::max(LobeHalfWidthBins(Window) + 2, static_cast<int>(std::ceil(NoiseGapHz / resolution_.HzPerBin)));
  const int extra = pair_ ? std::max(0, static_cast<int>(std::ceil(PairGapHz / resolution_.HzPerBin)) - ownGap) : 0;
  tones_.clear();
  for (int k = std::max(1, low - extra); k <= high + extra; ++k) tones_.push_back(k * resolution_.HzPerBin);
  const LocalNoise beside = NoiseNearTones(power_, tones_, resolution_);
  if (!(beside.PerBin > 0)) return;
  const double sideband = pair_ ? SidebandPerBin(low - extra, high + extra, ownGap, extra) : 0;
  Extended lobe = 0;
  for (int k = low - LobeReachBins; k <= high + LobeReachBins; ++k) lobe += power_[k];
  const double l = static_cast<double>(lobe);

  const double noise = NoiseMean() > 0 ? NoiseMean() : beside.PerBin;
  const double excess = l - lobeBins_ * noise;
  const double memory = KeyUpMemory * smoothingS_;
  noiseBins_ = beside.Bins;
  if (!pair_ && l < KeyUpLobe * lobeBins_ * noise) {
    keyUpNoise_.Add(beside.PerBin, 1, std::exp(-sinceKeyUpS_ / memory));
    sinceKeyUpS_ = 0;
    return;
  }
  // A buffer louder than the mean by more than its noise explains: a new
  // tone, or the first full buffer after a partial one.
  const double mean = lobe_.Empty() ? 0 : lobe_.Mean() - lobeBins_ * noise;
  if (!lobe_.Empty() &&
      (!(mean > 0) || excess > LouderRestart * mean + RestartSigmas * LobeRelative() * lobe_.Mean())) {
    lobe_.Reset();
    sinceLobeS_ = 0;
  }
  // A pair keeps one of its tones on: every buffer holds its whole power.
  const bool keyDown = pair_ || (lobe_.Empty() ? excess >= KeyDownOverNoise * NoiseBandwidthBins(Window) * noise
                                               : excess >= KeyDownShare() * mean);
  if (!keyDown) return;
  lobe_.Add(l, 1, std::exp(-sinceLobeS_ / memory));
  sinceLobeS_ = 0;
  keyDownNoise_.Add(beside.PerBin, 1, std::exp(-sinceKeyDownS_ / memory));
  if (pair_) sideband_.Add(sideband, 1, std::exp(-sinceKeyDownS_ / memory));
  sinceKeyDownS_ = 0;
}

double ToneSnr::SidebandPerBin(int first, int last, int gap, int beyond) const {
  // Sidebands of power s / d^p at d bins from the nearer tone: a
  // continuous-phase keying's fall as the fourth power of the distance
  // beyond a few times the pair's spacing, as the square nearer in.
  const int spacing = std::max(1, last - first - 2 * beyond);
  const double p = gap + beyond >= FarSpacings * spacing ? 4 : 2;
  // The neighbourhood either side runs from gap to gap + span bins beyond
  // the run: the inner and the outer half's means of the power and of
  // d^-p give s, and the whole neighbourhood's mean of d^-p the sidebands
  // in the noise read there.
  const int span = std::max(NoiseSpanBins, static_cast<int>(std::ceil(NoiseSpanHz / resolution_.HzPerBin)));
  const int half = span / 2;
  const int top = static_cast<int>(power_.size()) - 1;
  Extended inner = 0, outer = 0, innerShape = 0, outerShape = 0;
  int innerBins = 0, outerBins = 0;
  for (int d = gap; d <= gap + span; ++d) {
    const Extended shape = std::pow(static_cast<Extended>(d + beyond), -p);
    for (const int k : {first - d, last + d}) {
      if (k < FirstBin || k > top) continue;
      if (d < gap + half) {
        inner += power_[k];
        innerShape += shape;
        ++innerBins;
      } else {
        outer += power_[k];
        outerShape += shape;
        ++outerBins;
      }
    }
  }
  if (innerBins == 0 || outerBins == 0) return 0;
  const Extended fall = innerShape / innerBins - outerShape / outerBins;
  if (!(fall > 0)) return 0;
  const Extended sidebands = (inner / innerBins - outer / outerBins) / fall;
  return static_cast<double>(sidebands * (innerShape + outerShape) / (innerBins + outerBins));
}

std::optional<double> ToneSnr::SnrDb() const {
  const double n = NoiseMean();
  if (lobe_.Empty() || !(n > 0)) return std::nullopt;
  const double tone = lobe_.Mean() - CutShift() - lobeBins_ * n;
  if (!(tone > 0)) return std::nullopt;
  return 10 * std::log10(tone / n * resolution_.HzPerBin / ReferenceBandwidthHz);
}

std::optional<double> ToneSnr::SigmaDb() const {
  if (!SnrDb()) return std::nullopt;
  const double n = NoiseMean(), l = lobe_.Mean();
  const double shift = CutShift();
  const double tone = l - shift - lobeBins_ * n;
  const double readings = std::max(1.0, lobe_.EffectiveCount() * newShare_);
  const double lobeRelative = std::max(LobeRelative() / std::sqrt(readings), lobe_.StandardError() / l);
  // The noise enters twice: in the ratio and in what is taken off the lobe.
  const double random = DbPerRelative * l / tone * std::hypot(lobeRelative, NoiseRelative());
  const double gap = pair_ ? 0 : 1 - KeyDownShare();
  const double partial = DbPerRelative * (PartialLinear * gap + PartialSquare * gap * gap);
  const double cut = DbPerRelative * CutAllowance * shift / tone;
  return std::hypot(std::hypot(random, partial), std::hypot(cut, FloorAllowanceDb));
}

std::optional<double> ToneSnr::NoiseDbfsPerHz() const {
  if (Noise().Empty()) return std::nullopt;
  return tavri::NoiseDbfsPerHz(NoiseMean(), resolution_);
}

std::optional<double> ToneSnr::NoiseSigmaDb() const {
  if (Noise().Empty()) return std::nullopt;
  return DbPerRelative * NoiseRelative();
}

}  // namespace tavri
