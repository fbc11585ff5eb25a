#include "measure/MeasurementStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/Numeric.h"
#include "core/Scales.h"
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

// The bin of `spectrum` for a tracked bin of the 512-point transform: the
// largest magnitude within half a 512-point bin and a main lobe of the
// tracked frequency. 0 and 1 (no peak) stay as they are.
int LongBin(int bin512, const SpectrumView& spectrum, double sampleRate) {
  if (bin512 < 2) return bin512;
  const Extended perBin = sampleRate / BinCount / static_cast<Extended>(spectrum.Res.HzPerBin);
  const int centre = static_cast<int>(Round(bin512 * perBin));
  const int reach =
      static_cast<int>(std::ceil(static_cast<double>(perBin) / 2)) + LobeHalfWidthBins(spectrum.Res.Window);
  const int last = static_cast<int>(spectrum.Magnitudes.size()) - 2;
  const int low = std::clamp(centre - reach, 2, std::max(2, last));
  const int high = std::clamp(centre + reach, low, std::max(low, last));
  int peak = low;
  for (int k = low + 1; k <= high; ++k) {
    if (spectrum.Magnitudes[k] > spectrum.Magnitudes[peak]) peak = k;
  }
  return peak;
}

}  // namespace

int CursorBin(std::uint16_t x, std::uint16_t halfRate, std::uint16_t bandwidth) {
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
                             const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  TrackedPeaks mapped = peaks;
  mapped.MarkBin = LongBin(peaks.MarkBin, spectrum, sampleRate);
  mapped.SpaceBin = LongBin(peaks.SpaceBin, spectrum, sampleRate);
  Measure(samples, count, transformed, spectrum, mapped, sampleRate, ms);
}

void MeasurementStep::Measure(const std::int16_t* samples, int count, bool transformed, const SpectrumView& spectrum,
                              const TrackedPeaks& peaks, double sampleRate, std::int64_t ms) {
  const Kind tracking = transformed ? peaks.Tracking : Kind::None;
  if (tracking != tracking_ || sampleRate != sampleRate_ || !(spectrum.Res == resolution_)) {
    Restart(tracking, sampleRate, spectrum.Res);
  }
  figures_ = MeasurementFigures{};
  figures_.Tracking = tracking;
  if (tracking == Kind::None || peaks.MarkBin < 2) {
    meter_.Lost();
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
