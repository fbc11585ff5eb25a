#include "measure/MeasurementStep.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Numeric.h"
#include "core/Scales.h"
#include "core/WindowFunction.h"
#include "measure/Distortion.h"
#include "measure/LongPeaks.h"
#include "measure/SignalToNoise.h"

namespace tavri {

namespace {

using Kind = MeasurementFigures::Kind;

// The drift is shown once its standard uncertainty is this small, Hz per
// minute (Settling before): half the 0.3 Hz/min a steady tone must read
// within, at two standard deviations.
constexpr double DriftShownSigma = 0.15;

constexpr double DbPerRelative = 4.342944819;  // 10 / ln 10: dB of a small relative error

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
  fsk_.SetTarget(fsk);
  meter_.SetTarget(tracking_ == Kind::Cw ? cwTarget_ : fskTarget_);
}

void MeasurementStep::Restart(Kind tracking, double sampleRate, const Resolution& resolution) {
  tracking_ = tracking;
  sampleRate_ = sampleRate;
  resolution_ = resolution;
  fsk_.Reset();
  drift_.Reset();
  cw_.Reset();
  samplesSeen_ = 0;
  noise_ = {};
  smoothedCount_.Reset();
  smoothed_.Reset();
  cwSnr_.Reset();
  fskSnr_.Reset();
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
    const auto hz = [&spectrum](int bin) { return bin < 2 ? 0.0 : bin * spectrum.Res.HzPerBin; };
    fsk_.Add(samples, count, spectrum, hz(std::min(peaks.MarkBin, peaks.SpaceBin)),
             hz(std::max(peaks.MarkBin, peaks.SpaceBin)), smoothed_, sampleRate, ms, meter_, figures_);
    // The pair's tones as measured once known, else the cursors'.
    const FskFigures& pair = figures_.Fsk;
    const double lowHz = pair.Valid ? pair.MarkHz : hz(std::min(peaks.MarkBin, peaks.SpaceBin));
    const double highHz = pair.Valid ? pair.SpaceHz : hz(std::max(peaks.MarkBin, peaks.SpaceBin));
    fskSnr_.AddPair(samples, count, sampleRate, lowHz, highHz, smoothingS_);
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
  } else if (figures_.Tracking == Kind::Fsk) {
    // The same for the pair, whose power is that of both tones together.
    if (const std::optional<double> noise = fskSnr_.NoiseDbfsPerHz()) {
      figures_.NoiseDbfsPerHz = noise;
      figures_.Sigma.NoiseDbfsPerHz = fskSnr_.NoiseSigmaDb();
    }
    if (peaks.MarkBin < 2) return;
    figures_.SnrDb = fskSnr_.SnrDb();
    figures_.Sigma.SnrDb = fskSnr_.SigmaDb();
  }
}

void MeasurementStep::NoiseAndDistortion(const SpectrumView& spectrum, const TrackedPeaks& peaks, double sampleRate) {
  const double binHz = spectrum.Res.HzPerBin;
  if (figures_.Tracking == Kind::Cw) {
    const double toneHz = figures_.PitchHz.value_or(peaks.MarkBin * binHz);
    figures_.Distortion = MeasureDistortion(spectrum, toneHz, sampleRate);
  }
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
