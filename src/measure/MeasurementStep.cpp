#include "measure/MeasurementStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>

#include "core/Numeric.h"
#include "core/Scales.h"
#include "core/WindowFunction.h"
#include "measure/Distortion.h"
#include "measure/LongPeaks.h"
#include "measure/SignalToNoise.h"

namespace tavri {

namespace {

using Kind = MeasurementFigures::Kind;

// The keying estimator is tuned afresh once the spectrum's tones have lain
// more than RetuneBins from the tones it was tuned to for RetuneBuffers
// buffers in a row (about half a second at 8000 Hz): a keyed pair's peaks
// wander by most of a bin from buffer to buffer, and a tracking that takes a
// flank for a moment must not start the estimate afresh; its filters, as
// wide as the shift, keep working a bin off.
constexpr double RetuneBins = 1.0;
constexpr int RetuneBuffers = 8;
constexpr double LockedRetuneBins = 2.0;

using Missing = MeasurementFigures::Missing;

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
// peaks pulled towards each other, and the keying estimator's tones.
// The spectrum's pull, in bins; the keying estimator's grows with the noise
// in its filters, as wide as the shift: about KeyedNoiseBias times the
// shift squared over the bin width and the tones' ratio of power to noise
// per bin (measured on minimodem's RTTY with 170 and 850 Hz shifts).
constexpr double SpectralPullBins = 0.15;
constexpr double KeyedNoiseBias = 0.05;
constexpr double KeyedFloorHz = 0.02;

// The drift is shown once its standard uncertainty is this small, Hz per
// minute (Settling before): half the 0.3 Hz/min a steady tone must read
// within, at two standard deviations.
constexpr double DriftShownSigma = 0.15;

constexpr double DbPerRelative = 4.342944819;  // 10 / ln 10: dB of a small relative error

// The allowance for the ratio's known biases, dB: buffers keyed for most but
// not all of their length in the key-down power, a keying edge in a key-up
// buffer's noise, a tone's leakage left in the noise beside it.
constexpr double SnrBiasDb = 0.6;

}  // namespace

TrackedTones TonesOfBins(const TrackedPeaks& peaks, double sampleRate) {
  const double binHz = sampleRate / BinCount;
  const auto hz = [binHz](int bin) { return bin < 2 ? 0.0 : bin * binHz; };
  return {.Tracking = peaks.Tracking, .MarkHz = hz(peaks.MarkBin), .SpaceHz = hz(peaks.SpaceBin), .ToleranceHz = binHz};
}

int CursorBin(std::uint16_t x, std::uint32_t halfRate, std::uint32_t bandwidth) {
  return static_cast<int>(Round(static_cast<Extended>(x) / BinStep(halfRate, bandwidth)));
}

void MeasurementStep::SetTargets(const TuningTarget& cw, const TuningTarget& fsk) {
  cwTarget_ = cw;
  fskTarget_ = fsk;
  meter_.SetTarget(tracking_ == Kind::Cw ? cwTarget_ : fskTarget_);
}

void MeasurementStep::Restart(Kind tracking, double sampleRate, const Resolution& resolution) {
  tracking_ = tracking;
  sampleRate_ = sampleRate;
  resolution_ = resolution;
  low_.Reset();
  baud_ = BaudEstimator{};
  markSpread_.Reset();
  spaceSpread_.Reset();
  spreadMarkBin_ = spreadSpaceBin_ = 0;
  learnedShiftHz_ = candidateShiftHz_ = 0;
  candidateCount_ = 0;
  gate_.Reset();
  fskShown_ = MeasurementFigures{};
  drift_.Reset();
  cw_.Reset();
  samplesSeen_ = 0;
  noise_ = {};
  smoothedCount_.Reset();
  smoothed_.Reset();
  cwSnr_.Reset();
  meter_.SetTarget(tracking == Kind::Cw ? cwTarget_ : fskTarget_);
  meter_.SetGrace(1);  // one outlying reading does not restart the time in tune
}

void MeasurementStep::Buffer(const std::int16_t* samples, int count, bool transformed, const tavri::Bins& spectrum,
                             const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  halfBins_ = HalfSpectrum(bins_);
  std::copy(spectrum.begin(), spectrum.begin() + halfSpectrum_.size(), halfSpectrum_.begin());
  Measure(samples, count, transformed,
          {.Bins = halfBins_, .Magnitudes = halfSpectrum_, .Res = DefaultResolution(sampleRate)}, peaks, sampleRate,
          ms);
}

void MeasurementStep::Buffer(const std::int16_t* samples, int count, bool transformed, const SpectrumView& spectrum,
                             const TrackedTones& tones, double sampleRate, std::int64_t ms) {
  Measure(samples, count, transformed, spectrum, PeaksInSpectrum(tones, spectrum), sampleRate, ms);
}

void MeasurementStep::Measure(const std::int16_t* samples, int count, bool transformed, const SpectrumView& spectrum,
                              const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  const Kind tracking = transformed ? peaks.Tracking : Kind::None;
  if (tracking != tracking_ || sampleRate != sampleRate_ || !(spectrum.Res == resolution_)) {
    Restart(tracking, sampleRate, spectrum.Res);
  }
  const double seconds = count > 0 && sampleRate > 0 ? count / sampleRate : 0;
  // A transform longer than a buffer overlaps the one before: only this
  // share of it is new.
  const double length = spectrum.Res.HzPerBin > 0 ? sampleRate / spectrum.Res.HzPerBin : BinCount;
  const double newShare = length > 0 ? std::clamp(count / length, 1e-3, 1.0) : 1.0;
  transformLength_ = length;
  if (transformed && count > 0) {
    samplesSeen_ += count;
    smoothed_.Add(spectrum.Bins, seconds, smoothingS_);
    smoothedCount_.Add(0, 1, smoothingS_ > 0 ? std::exp(-seconds / smoothingS_) : 0);
  }
  figures_ = MeasurementFigures{};
  figures_.Tracking = tracking;
  // A CW cursor without a peak (the key up in silence) keeps the pitch
  // read while the key was down.
  if (tracking == Kind::None || (tracking == Kind::Fsk && peaks.MarkBin < 2)) {
    meter_.Lost();
    cw_.Missed(seconds);
    if (peaks.Tracking == Kind::None) {
      figures_.Why = MeasurementFigures::Missing::NoTracking;
    } else if (tracking != Kind::None) {
      figures_.Why = MeasurementFigures::Missing::NoTone;
    }
    if (transformed) {
      noise_ = NoiseNearTones(smoothed_.Power(), {}, spectrum.Res);
      SignalAndNoise(peaks, newShare);
    }
    return;
  }
  const bool one = tracking == Kind::Cw || peaks.SpaceBin == peaks.MarkBin || peaks.SpaceBin < 2;
  // The noise is read around the CW pitch once known: the cursor may wander
  // while the key is up.
  const double markHz = tracking == Kind::Cw && cw_.Hz() ? *cw_.Hz() : peaks.MarkBin * spectrum.Res.HzPerBin;
  const std::array toneHz{markHz, one ? 0.0 : peaks.SpaceBin * spectrum.Res.HzPerBin};
  noise_ = NoiseNearTones(smoothed_.Power(), toneHz, spectrum.Res, tracking == Kind::Cw && cw_.Hz());
  if (tracking == Kind::Fsk) {
    Fsk(samples, count, spectrum, peaks, sampleRate, ms);
  } else {
    Cw(spectrum, peaks, seconds, newShare, ms);
    const double cursorHz = peaks.MarkBin >= 2 ? peaks.MarkBin * spectrum.Res.HzPerBin : 0;
    cwSnr_.Add(samples, count, sampleRate, cw_.Hz().value_or(cursorHz), smoothingS_);
  }
  SignalAndNoise(peaks, newShare);
  figures_.OffsetHz = meter_.OffsetHz();
  figures_.SecondsInTune = meter_.SecondsInTune(ms);
  NoiseAndDistortion(spectrum, peaks, sampleRate);
}

void MeasurementStep::SignalAndNoise(const TrackedPeaks& peaks, double newShare) {
  const Resolution& r = resolution_;
  if (!(noise_.PerBin > 0)) return;
  // Neighbouring bins of a window share part of their noise; each bin of
  // the smoothed spectrum is a mean over this many independent transforms.
  const double independent = std::max(1.0, smoothedCount_.EffectiveCount() * newShare);
  const double noiseCount = noise_.Independent > 0
                                ? noise_.Independent
                                : std::max(1.0, noise_.Bins / NoiseBandwidthBins(r.Window)) * independent;
  const double noiseRelative = std::hypot(1 / std::sqrt(noiseCount), noise_.LeakageShare);
  figures_.NoiseDbfsPerHz = NoiseDbfsPerHz(noise_.PerBin, r);
  if (figures_.NoiseDbfsPerHz) figures_.Sigma.NoiseDbfsPerHz = DbPerRelative * noiseRelative;
  if (figures_.Tracking == Kind::Cw) {
    // The CW tone's ratio and the noise at it come from the step's own
    // windowed transform of the samples (ToneSnr), once it has read them.
    if (const std::optional<double> noise = cwSnr_.NoiseDbfsPerHz()) {
      figures_.NoiseDbfsPerHz = noise;
      figures_.Sigma.NoiseDbfsPerHz = cwSnr_.NoiseSigmaDb();
    }
    if (!figures_.PitchHz) return;
    figures_.SnrDb = cwSnr_.SnrDb();
    figures_.Sigma.SnrDb = cwSnr_.SigmaDb();
  } else if (figures_.Tracking == Kind::Fsk && peaks.MarkBin >= 2) {
    // The smoothed spectrum holds the mark's and the space's shares of the
    // signal; their sum is its power. It varies with the share of each
    // tone in the keying, from transform to transform.
    const bool one = peaks.SpaceBin == peaks.MarkBin || peaks.SpaceBin < 2;
    const std::array toneHz{peaks.MarkBin * r.HzPerBin, one ? 0.0 : peaks.SpaceBin * r.HzPerBin};
    figures_.SnrDb = TonesSnrDb(smoothed_.Power(), toneHz, noise_.PerBin, r);
    if (figures_.SnrDb) {
      figures_.Sigma.SnrDb =
          std::hypot(DbPerRelative * std::hypot(1 / std::sqrt(independent), noiseRelative), SnrBiasDb);
    }
  }
}

void MeasurementStep::NoiseAndDistortion(const SpectrumView& spectrum, const TrackedPeaks& peaks, double sampleRate) {
  const double binHz = spectrum.Res.HzPerBin;
  if (figures_.Tracking == Kind::Cw) {
    const double toneHz = figures_.PitchHz.value_or(peaks.MarkBin * binHz);
    figures_.Distortion = MeasureDistortion(spectrum, toneHz, sampleRate);
  }
}

double MeasurementStep::SmoothedBuffers(double bufferSeconds, int transformLength, int count) const {
  const double weight = smoothingS_ > 0 ? 1 - std::exp(-bufferSeconds / smoothingS_) : 1;
  const double steady = weight > 0 ? (2 - weight) / weight : 1;
  // Transforms longer than a buffer overlap: only count / length of each is new.
  const double overlap = transformLength > count ? static_cast<double>(count) / transformLength : 1;
  return std::max(1.0, std::min(static_cast<double>(smoothed_.Buffers()), steady) * overlap);
}

FskPair MeasurementStep::FindPair(const TrackedPeaks& peaks, const Resolution& r, double buffers,
                                  double bufferSeconds) {
  const auto hz = [&r](int bin) { return bin < 2 ? 0.0 : bin * r.HzPerBin; };
  FskPairHints hints{.MarkHz = hz(std::min(peaks.MarkBin, peaks.SpaceBin)),
                     .SpaceHz = hz(std::max(peaks.MarkBin, peaks.SpaceBin)),
                     .CentreHz = fskTarget_.CentreHz,
                     .KnownShiftHz = fskTarget_.ShiftHz,
                     .LearnedShiftHz = learnedShiftHz_};
  // Once the keyed tones are known they say closely where the pair lies: a
  // long transform resolves the keying's sidebands into peaks of their own.
  if (const std::optional<KeyedTones> keyed = baud_.Tones()) {
    hints.MarkHz = std::min(keyed->Mark.Hz, keyed->Space.Hz);
    hints.SpaceHz = std::max(keyed->Mark.Hz, keyed->Space.Hz);
    hints.ReachHz = KeyedReachHz(r);
  }
  FskPair pair = FindFskPair(smoothed_.Power(), r, buffers, hints);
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
double MeasurementStep::KeyedReachHz(const Resolution& r) const {
  return std::max(LobeHz(r, 1), sampleRate_ / BinCount);
}

void MeasurementStep::AddReadings(const SpectrumView& spectrum, const FskPair& pair, double bufferSeconds) {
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

// The spectrum's tone: its readings' standard error, or at least what the
// noise allows (the Cramer-Rao bound of a transform at the bin's ratio of
// tone to noise power, over the transforms averaged), and an allowance for
// the pull of the other tone of a keyed pair (its keying sidebands lean
// over this tone).
double MeasurementStep::SpectralSigmaHz(const WeightedSpread& spread, double ratio, const Resolution& r,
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
double MeasurementStep::SpectralHz(const WeightedSpread& spread, double pairHz) {
  return spread.EffectiveCount() > 1 ? spread.Mean() : pairHz;
}

void MeasurementStep::FskFiguresOf(const FskPair& pair, const Resolution& r, double buffers) {
  const double shiftHz = pair.SpaceHz - pair.MarkHz;
  const double floor = std::max(pair.FloorPower, 1e-300);
  const double markRatio = pair.MarkPower / floor, spaceRatio = pair.SpacePower / floor;
  ToneEstimate mark{.Valid = true, .Hz = SpectralHz(markSpread_, pair.MarkHz), .Amplitude = std::sqrt(pair.MarkPower)};
  ToneEstimate space{
      .Valid = true, .Hz = SpectralHz(spaceSpread_, pair.SpaceHz), .Amplitude = std::sqrt(pair.SpacePower)};
  double markSigma = SpectralSigmaHz(markSpread_, markRatio, r, buffers);
  double spaceSigma = SpectralSigmaHz(spaceSpread_, spaceRatio, r, buffers);
  // The keying estimator's tones, measured over steady runs, when they lie
  // within reach of the spectrum's: noise in its filters, as wide as the
  // shift, pulls them towards the filters' centres.
  if (const std::optional<KeyedTones> keyed = baud_.Tones()) {
    const bool ordered = keyed->Mark.Hz < keyed->Space.Hz;
    const ToneEstimate& low = ordered ? keyed->Mark : keyed->Space;
    const ToneEstimate& high = ordered ? keyed->Space : keyed->Mark;
    const double within = KeyedReachHz(r) * LockedRetuneBins;
    const double noise =
        KeyedNoiseBias * shiftHz * shiftHz / (std::max(std::min(markRatio, spaceRatio), 1.0) * LobeHz(r, 1));
    const double lowSigma = std::hypot(ordered ? keyed->MarkSigmaHz : keyed->SpaceSigmaHz, KeyedFloorHz, noise);
    const double highSigma = std::hypot(ordered ? keyed->SpaceSigmaHz : keyed->MarkSigmaHz, KeyedFloorHz, noise);
    if (std::fabs(low.Hz - pair.MarkHz) <= within && std::fabs(high.Hz - pair.SpaceHz) <= within) {
      mark = low;
      space = high;
      markSigma = lowSigma;
      spaceSigma = highSigma;
    }
  }
  figures_.Fsk = MakeFskFigures(mark, space, r);
  auto& sigma = figures_.Sigma;
  sigma.MarkHz = markSigma;
  sigma.SpaceHz = spaceSigma;
  sigma.ShiftHz = std::hypot(markSigma, spaceSigma);
  sigma.CentreHz = *sigma.ShiftHz / 2;
}

void MeasurementStep::Fsk(const std::int16_t* samples, int count, const SpectrumView& spectrum,
                          const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  const Resolution& r = spectrum.Res;
  const double bufferSeconds = count / sampleRate;
  const int length = 2 * (static_cast<int>(spectrum.Bins.size()) - 1);
  const double buffers = SmoothedBuffers(bufferSeconds, length, count);
  const FskPair pair = FindPair(peaks, r, buffers, bufferSeconds);
  const bool found = pair.Why == Missing::Nothing;
  if (found) {
    AddReadings(spectrum, pair, bufferSeconds);
    // Once the keying is found the keyed tones hold unless the pair moves
    // well away: a keyed pair's spectral peaks wander between the keying's
    // lines.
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
    } else if (const auto keyed = baud_.Tones(); keyed && !refined_) {
      // Noise in the filters pulls the keyed tones towards where they were
      // tuned: tuned once more on the keyed tones themselves.
      refined_ = true;
      tunedLowHz_ = std::min(keyed->Mark.Hz, keyed->Space.Hz);
      tunedHighHz_ = std::max(keyed->Mark.Hz, keyed->Space.Hz);
      baud_.Retune(tunedLowHz_, tunedHighHz_);
    }
  }
  baud_.Process(samples, count);
  figures_.Baud = baud_.Baud();
  figures_.Sigma.Baud = baud_.BaudSigma();
  if (!figures_.Baud) {
    figures_.BaudWhy = !baud_.Tuned()                    ? pair.Why
                       : baud_.Seconds() < KeyingSeconds ? Missing::Settling
                                                         : Missing::NoKeying;
  }

  if (smoothed_.Buffers() < SettlingBuffers) {
    figures_.Why = Missing::Settling;
    meter_.Lost();
    return;
  }
  if (found) FskFiguresOf(pair, r, buffers);
  const std::array values{figures_.Fsk.MarkHz, figures_.Fsk.SpaceHz};
  const double tolerance = found ? std::max(OutlierSigmas * std::max(*figures_.Sigma.MarkHz, *figures_.Sigma.SpaceHz),
                                            LobeHz(r, OutlierBins))
                                 : 0;
  if (!gate_.Pass(found ? std::span<const double>(values) : std::span<const double>(), tolerance)) {
    // A single outlying reading: the last accepted figures stand.
    figures_.Fsk = fskShown_.Fsk;
    figures_.Sigma = fskShown_.Sigma;
    figures_.Why = fskShown_.Why;
    figures_.Sigma.Baud = baud_.BaudSigma();
  } else if (found) {
    fskShown_ = figures_;
    meter_.Update(ms, figures_.Fsk.MarkHz, figures_.Fsk.SpaceHz);
  } else {
    figures_.Why = pair.Why;
    if (pair.Why == Missing::TonesTooClose) {
      // One peak for both: only its centre (FskFigures' unresolved pair).
      figures_.Fsk.Valid = true;
      figures_.Fsk.CentreHz = pair.MarkHz;
    }
    fskShown_ = figures_;
    meter_.Lost();
  }
  if (meter_.OffsetHz()) figures_.Sigma.OffsetHz = figures_.Sigma.CentreHz;
}

void MeasurementStep::Cw(const SpectrumView& spectrum, const TrackedPeaks& peaks, double seconds, double newShare,
                         std::int64_t ms) {
  const Resolution& r = spectrum.Res;
  CwPitch::Reading reading;
  // A transform longer than the signal seen since the restart holds the
  // silence before it, which would read as the noise.
  if (peaks.MarkBin >= 2 && samplesSeen_ >= transformLength_) {
    const ToneEstimate estimate = RefinePeak(spectrum.Bins, peaks.MarkBin, r);
    reading = cw_.Add(estimate, spectrum.Bins, noise_.PerBin, seconds, smoothingS_, newShare, r);
  } else {
    cw_.Missed(seconds);
  }
  // The drift follows the key-down buffers' own estimates (the smoothed
  // pitch lags), and starts afresh with the pitch.
  noise_ = cw_.Noise(noise_);
  if (reading.Restarted) drift_.Reset();
  if (reading.KeyDown) drift_.Add(ms, reading.Hz);
  const std::optional<double> pitch = cw_.Hz();
  if (!pitch) {
    figures_.Why = cw_.Settling() ? MeasurementFigures::Missing::Settling : MeasurementFigures::Missing::NoTone;
    meter_.Lost();
    return;
  }
  figures_.PitchHz = *pitch;
  figures_.Sigma.PitchHz = cw_.SigmaHz();
  const std::optional<double> drift = drift_.HzPerMinute();
  const std::optional<double> driftSigma = drift_.SigmaHzPerMinute();
  if (drift && driftSigma && *driftSigma / std::sqrt(newShare) <= DriftShownSigma) {
    figures_.DriftHzPerMinute = *drift;
    figures_.Sigma.DriftHzPerMinute = *driftSigma / std::sqrt(newShare);
  }
  meter_.Update(ms, *pitch, *pitch);
  figures_.Sigma.OffsetHz = figures_.Sigma.PitchHz;
}

}  // namespace tavri
