#include "measure/MeasurementStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/Numeric.h"
#include "core/Scales.h"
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
  high_.Reset();
  baud_ = BaudEstimator{};
  drift_.Reset();
  smoothed_.Reset();
  meter_.SetTarget(tracking == Kind::Cw ? cwTarget_ : fskTarget_);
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
  if (transformed && count > 0) smoothed_.Add(spectrum.Bins, count / sampleRate, smoothingS_);
  figures_ = MeasurementFigures{};
  figures_.Tracking = tracking;
  if (tracking == Kind::None || peaks.MarkBin < 2) {
    if (peaks.Tracking == Kind::None) figures_.Why = MeasurementFigures::Missing::NoTracking;
    meter_.Lost();
    if (transformed) figures_.NoiseDbfsPerHz = NoiseDensityDbfsPerHz(spectrum, {});
    return;
  }
  if (tracking == Kind::Fsk) {
    Fsk(samples, count, spectrum, peaks, sampleRate, ms);
  } else {
    Cw(spectrum, peaks, ms);
  }
  const std::array both{peaks.MarkBin, peaks.SpaceBin};
  const bool one = tracking == Kind::Cw || peaks.SpaceBin == peaks.MarkBin || peaks.SpaceBin < 2;
  figures_.SnrDb = SignalToNoiseDb(spectrum.Magnitudes, std::span<const int>(both.data(), one ? 1 : 2), spectrum.Res);
  figures_.OffsetHz = meter_.OffsetHz();
  figures_.SecondsInTune = meter_.SecondsInTune(ms);
  NoiseAndDistortion(spectrum, peaks, sampleRate);
}

void MeasurementStep::NoiseAndDistortion(const SpectrumView& spectrum, const TrackedPeaks& peaks, double sampleRate) {
  const double binHz = spectrum.Res.HzPerBin;
  if (figures_.Tracking == Kind::Cw) {
    const double toneHz = figures_.PitchHz.value_or(peaks.MarkBin * binHz);
    figures_.NoiseDbfsPerHz = NoiseDensityDbfsPerHz(spectrum, std::span<const double>(&toneHz, 1));
    figures_.Distortion = MeasureDistortion(spectrum, toneHz, sampleRate);
  } else {
    const std::array tones{peaks.MarkBin * binHz, peaks.SpaceBin * binHz};
    figures_.NoiseDbfsPerHz = NoiseDensityDbfsPerHz(spectrum, tones);
  }
}

void MeasurementStep::Fsk(const std::int16_t* samples, int count, const SpectrumView& spectrum,
                          const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  const Resolution& r = spectrum.Res;
  low_.Add(RefinePeak(spectrum.Bins, peaks.MarkBin, r), r);
  high_.Add(RefinePeak(spectrum.Bins, peaks.SpaceBin, r), r);
  const ToneEstimate low = low_.Mean();
  const ToneEstimate high = high_.Mean();
  const FskFigures spectral = MakeFskFigures(low, high, r);
  if (spectral.Valid && spectral.Resolved) {
    const double retune = LobeHz(r, RetuneBins);
    const bool off =
        std::fabs(spectral.MarkHz - tunedLowHz_) > retune || std::fabs(spectral.SpaceHz - tunedHighHz_) > retune;
    mistuned_ = off ? mistuned_ + 1 : 0;
    if (!baud_.Tuned() || mistuned_ >= RetuneBuffers) {
      mistuned_ = 0;
      tunedLowHz_ = spectral.MarkHz;
      tunedHighHz_ = spectral.SpaceHz;
      baud_.Tune(tunedLowHz_, tunedHighHz_, sampleRate);
    }
    baud_.Process(samples, count);
    figures_.Fsk = MakeFskFigures(low, high, r, baud_.Tones());
    figures_.Baud = baud_.Baud();
    meter_.Update(ms, figures_.Fsk.MarkHz, figures_.Fsk.SpaceHz);
  } else {
    figures_.Fsk = spectral;
    meter_.Lost();
  }
}

void MeasurementStep::Cw(const SpectrumView& spectrum, const TrackedPeaks& peaks, std::int64_t ms) {
  const Resolution& r = spectrum.Res;
  const ToneEstimate estimate = RefinePeak(spectrum.Bins, peaks.MarkBin, r);
  const ToneEstimate before = low_.Mean();
  // The averager starts afresh on a jump of more than two bins; so does the drift.
  if (estimate.Valid && before.Valid && std::fabs(estimate.Hz - before.Hz) > LobeHz(r, 2)) {
    drift_.Reset();
  }
  low_.Add(estimate, r);
  const ToneEstimate pitch = low_.Mean();
  if (!pitch.Valid) {
    meter_.Lost();
    return;
  }
  figures_.PitchHz = pitch.Hz;
  drift_.Add(ms, pitch.Hz);
  figures_.DriftHzPerMinute = drift_.HzPerMinute();
  meter_.Update(ms, pitch.Hz, pitch.Hz);
}

}  // namespace tavri
