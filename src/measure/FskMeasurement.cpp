#include "measure/FskMeasurement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>

#include "core/AnalyserState.h"
#include "core/WindowFunction.h"
#include "measure/CwPitch.h"
#include "measure/FskFigures.h"
#include "measure/ToneEstimate.h"

namespace tavri {

namespace {

using Missing = MeasurementFigures::Missing;

// The keying estimator is tuned afresh once the spectrum's tones have lain
// more than RetuneBins from the tones it was tuned to for RetuneBuffers
// buffers in a row (about half a second at 8000 Hz): a keyed pair's peaks
// wander by most of a bin from buffer to buffer, and a tracking that takes a
// flank for a moment must not start the estimate afresh; its filters, as
// wide as the shift, keep working a bin off.
constexpr double RetuneBins = 1.0;
constexpr int RetuneBuffers = 8;
constexpr double LockedRetuneBins = 2.0;

// The smoothed spectrum's first transforms: too few for a pair.
constexpr long SettlingBuffers = 4;
// A pair of a shift neither known nor learned holds this long before its
// shift is learned and its figures are shown.
constexpr double LearnSeconds = 1.0;
// Signal the keying estimator needs before the lack of a keying speed means
// there is no keying.
constexpr double KeyingSeconds = 3.0;
// A reading departing from the last one by more than OutlierSigmas of its
// uncertainty (as for the CW pitch) and OutlierBins is a single outlier
// until the next agrees.
constexpr double OutlierBins = 0.25;
// The Cramer-Rao bound of a tone's frequency from one transform, in bins, at
// a ratio of 1 of the tone's peak bin power to the mean noise power per bin:
// sqrt(3) / (2 pi).
constexpr double CramerRaoBins = 0.2757;
// Allowances for the estimators' own biases on a keyed pair: the spectrum's
// peaks pulled towards each other, in bins; the keying estimator's tones,
// whose pull by the noise is taken off with the noise read from the
// spectrum's floor, by NoiseResidualShare of that correction (the floor is
// read over the whole band, and noise need not be white) and a floor.
constexpr double SpectralPullBins = 0.15;
constexpr double NoiseResidualShare = 0.5;
constexpr double KeyedFloorHz = 0.02;

// The variance per sample of white noise that reads `floorPower` per bin in
// a spectrum of `resolution` at sampleRate Hz: a transform of N points and
// window w in the 512-point transform's units (a sine of amplitude A reads
// 256 A) reads 512^2 v sum(w^2) / sum(w)^2 = 512^2 v NBW / N per bin.
double NoisePowerPerSample(double floorPower, const Resolution& r, double sampleRate) {
  if (!(r.HzPerBin > 0) || !(floorPower > 0)) return 0;
  const double points = sampleRate / r.HzPerBin;
  constexpr double Scale = static_cast<double>(BinCount) * BinCount;
  return floorPower * points / (Scale * NoiseBandwidthBins(r.Window));
}

}  // namespace

void FskMeasurement::Reset() {
  sampleRate_ = 0;
  baud_ = BaudEstimator{};
  markSpread_.Reset();
  spaceSpread_.Reset();
  spreadMarkBin_ = spreadSpaceBin_ = 0;
  learnedShiftHz_ = candidateShiftHz_ = 0;
  candidateCount_ = 0;
  gate_.Reset();
  shown_ = MeasurementFigures{};
  tunedLowHz_ = tunedHighHz_ = 0;
  noisePower_ = 0;
  mistuned_ = 0;
  refined_ = false;
}

double FskMeasurement::SmoothedBuffers(long added, double bufferSeconds, int transformLength, int count) const {
  const double weight = smoothingS_ > 0 ? 1 - std::exp(-bufferSeconds / smoothingS_) : 1;
  const double steady = weight > 0 ? (2 - weight) / weight : 1;
  // Transforms longer than a buffer overlap: only count / length of each is new.
  const double overlap = transformLength > count ? static_cast<double>(count) / transformLength : 1;
  return std::max(1.0, std::min(static_cast<double>(added), steady) * overlap);
}

FskPair FskMeasurement::FindPair(std::span<const double> power, double lowHz, double highHz, const Resolution& r,
                                 double buffers, double bufferSeconds) {
  FskPairHints hints{.MarkHz = lowHz,
                     .SpaceHz = highHz,
                     .CentreHz = target_.CentreHz,
                     .KnownShiftHz = target_.ShiftHz,
                     .LearnedShiftHz = learnedShiftHz_};
  // Once the keyed tones are known they say closely where the pair lies: a
  // long transform resolves the keying's sidebands into peaks of their own.
  if (const std::optional<KeyedTones> keyed = baud_.Tones(noisePower_)) {
    hints.MarkHz = std::min(keyed->Mark.Hz, keyed->Space.Hz);
    hints.SpaceHz = std::max(keyed->Mark.Hz, keyed->Space.Hz);
    hints.ReachHz = KeyedReachHz(r);
  }
  FskPair pair = FindFskPair(power, r, buffers, hints);
  if (pair.Why != Missing::Nothing || pair.ShiftMatched) {
    candidateCount_ = 0;
    return pair;
  }
  const double shift = pair.SpaceHz - pair.MarkHz;
  if (candidateCount_ > 0 && std::fabs(shift - candidateShiftHz_) <= ShiftToleranceHz(r, candidateShiftHz_)) {
    ++candidateCount_;
  } else {
    candidateShiftHz_ = shift;
    candidateCount_ = 1;
  }
  if (candidateCount_ * bufferSeconds >= LearnSeconds) {
    learnedShiftHz_ = shift;
    candidateCount_ = 0;
    pair.ShiftMatched = true;
  } else {
    pair.Why = Missing::Settling;
  }
  return pair;
}

// A bin, and at least a bin of the 512-point transform: a longer transform
// resolves the keying's sidebands, among which the pair's peaks wander by
// more than its own bins.
double FskMeasurement::KeyedReachHz(const Resolution& r) const {
  return std::max(LobeHz(r, 1), sampleRate_ / BinCount);
}

void FskMeasurement::AddReadings(const SpectrumView& spectrum, const FskPair& pair, double bufferSeconds) {
  const Resolution& r = spectrum.Res;
  if (std::abs(pair.MarkBin - spreadMarkBin_) > 1 || std::abs(pair.SpaceBin - spreadSpaceBin_) > 1) {
    markSpread_.Reset();
    spaceSpread_.Reset();
    spreadMarkBin_ = pair.MarkBin;
    spreadSpaceBin_ = pair.SpaceBin;
  }
  const double keep = smoothingS_ > 0 ? std::exp(-bufferSeconds / smoothingS_) : 0;
  const double within = LobeHz(r, 1);
  for (const auto& [bin, toneHz, spread] :
       {std::tuple(pair.MarkBin, pair.MarkHz, &markSpread_), std::tuple(pair.SpaceBin, pair.SpaceHz, &spaceSpread_)}) {
    const ToneEstimate e = RefinePeak(spectrum.Bins, bin, r);
    if (e.Valid && std::fabs(e.Hz - toneHz) <= within) spread->Add(e.Hz, e.Amplitude * e.Amplitude, keep);
  }
}

// Once the keying is found the keyed tones hold unless the pair moves well
// away: a keyed pair's spectral peaks wander between the keying's lines.
void FskMeasurement::TuneKeying(const FskPair& pair, const Resolution& r, double sampleRate) {
  const double retune = KeyedReachHz(r) * (baud_.Baud() ? LockedRetuneBins : RetuneBins);
  const double lowHz = SpectralHz(markSpread_, pair.MarkHz), highHz = SpectralHz(spaceSpread_, pair.SpaceHz);
  const bool off = std::fabs(lowHz - tunedLowHz_) > retune || std::fabs(highHz - tunedHighHz_) > retune;
  mistuned_ = off ? mistuned_ + 1 : 0;
  if (!baud_.Tuned() || mistuned_ >= RetuneBuffers) {
    mistuned_ = 0;
    tunedLowHz_ = lowHz;
    tunedHighHz_ = highHz;
    baud_.Tune(tunedLowHz_, tunedHighHz_, sampleRate);
    refined_ = false;
  } else if (const auto keyed = baud_.Tones(noisePower_); keyed && !refined_) {
    // Noise in the filters pulls the keyed tones towards where they were
    // tuned: tuned once more on the keyed tones themselves.
    refined_ = true;
    tunedLowHz_ = std::min(keyed->Mark.Hz, keyed->Space.Hz);
    tunedHighHz_ = std::max(keyed->Mark.Hz, keyed->Space.Hz);
    baud_.Retune(tunedLowHz_, tunedHighHz_);
  }
}

// The spectrum's tone: its readings' standard error, or at least what the
// noise allows (the Cramer-Rao bound of a transform at the bin's ratio of
// tone to noise power, over the transforms averaged), and an allowance for
// the pull of the other tone of a keyed pair (its keying sidebands lean
// over this tone).
double FskMeasurement::SpectralSigmaHz(const WeightedSpread& spread, double ratio, const Resolution& r,
                                       double buffers) const {
  const double binHz = LobeHz(r, 1);
  const double bound = binHz * CramerRaoBins / std::sqrt(std::max(ratio, 1e-6) * buffers);
  // The keying's sidebands do not narrow with a longer transform: at least
  // the pull of a 512-point bin.
  const double pull = SpectralPullBins * std::max(binHz, sampleRate_ / BinCount);
  const double error = spread.StandardError();
  return std::sqrt(std::max(error * error, bound * bound) + pull * pull);
}

// The power-weighted mean of the latest transforms' tones near the pair,
// else the smoothed spectrum's interpolated peak.
double FskMeasurement::SpectralHz(const WeightedSpread& spread, double pairHz) {
  return spread.EffectiveCount() > 1 ? spread.Mean() : pairHz;
}

// The keying estimator's tones, measured over steady runs with the noise's
// pull taken off, lower first.
std::optional<FskMeasurement::KeyedPair> FskMeasurement::Keyed() const {
  const std::optional<KeyedTones> keyed = baud_.Tones(noisePower_);
  const std::optional<KeyedTones> uncorrected = baud_.Tones();
  if (!keyed || !uncorrected) return std::nullopt;
  const double markNoise = NoiseResidualShare * std::fabs(keyed->Mark.Hz - uncorrected->Mark.Hz);
  const double spaceNoise = NoiseResidualShare * std::fabs(keyed->Space.Hz - uncorrected->Space.Hz);
  KeyedPair pair{.Low = keyed->Mark,
                 .High = keyed->Space,
                 .LowSigmaHz = std::hypot(keyed->MarkSigmaHz, KeyedFloorHz, markNoise),
                 .HighSigmaHz = std::hypot(keyed->SpaceSigmaHz, KeyedFloorHz, spaceNoise)};
  if (pair.Low.Hz > pair.High.Hz) {
    std::swap(pair.Low, pair.High);
    std::swap(pair.LowSigmaHz, pair.HighSigmaHz);
  }
  return pair;
}

void FskMeasurement::Show(const ToneEstimate& mark, const ToneEstimate& space, double markSigmaHz, double spaceSigmaHz,
                          const Resolution& r, MeasurementFigures& figures) {
  figures.Fsk = MakeFskFigures(mark, space, r);
  auto& sigma = figures.Sigma;
  sigma.MarkHz = markSigmaHz;
  sigma.SpaceHz = spaceSigmaHz;
  sigma.ShiftHz = std::hypot(markSigmaHz, spaceSigmaHz);
  sigma.CentreHz = *sigma.ShiftHz / 2;
}

void FskMeasurement::FiguresOf(const FskPair& pair, const Resolution& r, double buffers,
                               MeasurementFigures& figures) const {
  // The keyed tones when they lie within reach of the spectrum's.
  const double within = KeyedReachHz(r) * LockedRetuneBins;
  if (const std::optional<KeyedPair> keyed = Keyed();
      keyed && std::fabs(keyed->Low.Hz - pair.MarkHz) <= within && std::fabs(keyed->High.Hz - pair.SpaceHz) <= within) {
    Show(keyed->Low, keyed->High, keyed->LowSigmaHz, keyed->HighSigmaHz, r, figures);
    return;
  }
  const double floor = std::max(pair.FloorPower, 1e-300);
  const ToneEstimate mark{
      .Valid = true, .Hz = SpectralHz(markSpread_, pair.MarkHz), .Amplitude = std::sqrt(pair.MarkPower)};
  const ToneEstimate space{
      .Valid = true, .Hz = SpectralHz(spaceSpread_, pair.SpaceHz), .Amplitude = std::sqrt(pair.SpacePower)};
  Show(mark, space, SpectralSigmaHz(markSpread_, pair.MarkPower / floor, r, buffers),
       SpectralSigmaHz(spaceSpread_, pair.SpacePower / floor, r, buffers), r, figures);
}

// A known target whose pair the spectrum does not resolve into two peaks
// (fast keying spreads both tones into one hump): the keying estimator is
// tuned to the target's tones, and its keyed tones stand for the pair once
// it finds the keying and they lie within reach of the target's.
bool FskMeasurement::OnTarget(const Resolution& r, double sampleRate) {
  if (!(target_.CentreHz > 0) || !(target_.ShiftHz > 0)) return false;
  const double lowHz = target_.CentreHz - target_.ShiftHz / 2, highHz = target_.CentreHz + target_.ShiftHz / 2;
  const double within = KeyedReachHz(r) * LockedRetuneBins;
  if (!baud_.Tuned() || std::fabs(tunedLowHz_ - lowHz) > within || std::fabs(tunedHighHz_ - highHz) > within) {
    tunedLowHz_ = lowHz;
    tunedHighHz_ = highHz;
    mistuned_ = 0;
    refined_ = true;
    baud_.Tune(lowHz, highHz, sampleRate);
  }
  const std::optional<KeyedPair> keyed = Keyed();
  return keyed && std::fabs(keyed->Low.Hz - lowHz) <= within && std::fabs(keyed->High.Hz - highHz) <= within;
}

void FskMeasurement::Add(const std::int16_t* samples, int count, const SpectrumView& spectrum, double lowHz,
                         double highHz, const SmoothedSpectrum& smoothed, double sampleRate, std::int64_t ms,
                         TuningMeter& meter, MeasurementFigures& figures) {
  const Resolution& r = spectrum.Res;
  sampleRate_ = sampleRate;
  const double bufferSeconds = count / sampleRate;
  const int length = 2 * (static_cast<int>(spectrum.Bins.size()) - 1);
  const double buffers = SmoothedBuffers(smoothed.Buffers(), bufferSeconds, length, count);
  const FskPair pair = FindPair(smoothed.Power(), lowHz, highHz, r, buffers, bufferSeconds);
  bool found = pair.Why == Missing::Nothing;
  noisePower_ = NoisePowerPerSample(pair.FloorPower, r, sampleRate);
  if (found) {
    AddReadings(spectrum, pair, bufferSeconds);
    TuneKeying(pair, r, sampleRate);
  }
  baud_.Process(samples, count);
  const bool keyedOnTarget = !found && pair.Why == Missing::NoPair && OnTarget(r, sampleRate);
  found = found || keyedOnTarget;
  figures.Baud = baud_.Baud();
  figures.Sigma.Baud = baud_.BaudSigma();
  if (!figures.Baud) {
    figures.BaudWhy = !baud_.Tuned()                    ? pair.Why
                      : baud_.Seconds() < KeyingSeconds ? Missing::Settling
                                                        : Missing::NoKeying;
  }

  if (smoothed.Buffers() < SettlingBuffers) {
    figures.Why = Missing::Settling;
    meter.Lost();
    return;
  }
  if (keyedOnTarget) {
    const KeyedPair keyed = *Keyed();
    Show(keyed.Low, keyed.High, keyed.LowSigmaHz, keyed.HighSigmaHz, r, figures);
  } else if (found) {
    FiguresOf(pair, r, buffers, figures);
  }
  const std::array values{figures.Fsk.MarkHz, figures.Fsk.SpaceHz};
  const double tolerance =
      found ? std::max(OutlierSigmas * std::max(*figures.Sigma.MarkHz, *figures.Sigma.SpaceHz), LobeHz(r, OutlierBins))
            : 0;
  if (!gate_.Pass(found ? std::span<const double>(values) : std::span<const double>(), tolerance)) {
    // A single outlying reading: the last accepted figures stand.
    figures.Fsk = shown_.Fsk;
    figures.Sigma = shown_.Sigma;
    figures.Why = shown_.Why;
    figures.Sigma.Baud = baud_.BaudSigma();
  } else if (found) {
    shown_ = figures;
    meter.Update(ms, figures.Fsk.MarkHz, figures.Fsk.SpaceHz);
  } else {
    figures.Why = pair.Why;
    if (pair.Why == Missing::TonesTooClose) {
      // One peak for both: only its centre (FskFigures' unresolved pair).
      figures.Fsk.Valid = true;
      figures.Fsk.CentreHz = pair.MarkHz;
    }
    shown_ = figures;
    meter.Lost();
  }
  if (meter.OffsetHz()) figures.Sigma.OffsetHz = figures.Sigma.CentreHz;
}

}  // namespace tavri
