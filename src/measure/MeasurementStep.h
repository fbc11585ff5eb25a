#pragma once
// The measurement view's work per buffer, in one place: the tracked peaks
// refined from the transform's complex bins and averaged over the last
// buffers, the FSK figures with the keyed tones and the keying speed from
// the samples, the CW pitch and its drift, the signal-to-noise ratio and the
// tuning meter. The caller supplies the transform (the 512-point one, or a
// spectrum of any length and window), the tracked bins and the millisecond
// clock.
//
// The FSK figures are FskMeasurement's, the CW pitch CwPitch's; one
// outlying reading does not restart the time in tune.

#include <array>
#include <complex>
#include <cstdint>

#include "core/AnalyserState.h"
#include "measure/CwPitch.h"
#include "measure/DriftMeter.h"
#include "measure/FskMeasurement.h"
#include "measure/MeasurementFigures.h"
#include "measure/Resolution.h"
#include "measure/SmoothedSpectrum.h"
#include "measure/ToneEstimate.h"
#include "measure/ToneNoise.h"
#include "measure/ToneSnr.h"
#include "measure/TuningMeter.h"
#include "measure/WeightedSpread.h"

namespace tavri {

// The peaks the cursors track: bins of the 512-point transform (0 or 1:
// no peak; the tracking never takes them).
struct TrackedPeaks {
  MeasurementFigures::Kind Tracking = MeasurementFigures::Kind::None;
  int MarkBin = 0;   // CW: the tone; FSK: the lower tone
  int SpaceBin = 0;  // FSK: the higher tone
};

// The tracked cursors as frequencies, for a spectrum of any length.
struct TrackedTones {
  MeasurementFigures::Kind Tracking = MeasurementFigures::Kind::None;
  double MarkHz = 0;   // CW: the tone; FSK: the lower tone; under 2 bins of the spectrum: no peak
  double SpaceHz = 0;  // FSK: the higher tone
  // How far a cursor may stand from its tone: the width of a pixel, or of a
  // bin of the 512-point transform when the cursors stand on those bins.
  double ToleranceHz = 0;
};

// Cursors on bins of the 512-point transform at sampleRate Hz as
// frequencies (bins 0 and 1, no peak, as 0 Hz).
TrackedTones TonesOfBins(const TrackedPeaks& peaks, double sampleRate);

// The bin a tracked cursor at pixel x stands for: Round(x / BinStep), the
// inverse of the tracking's placing.
int CursorBin(std::uint16_t x, std::uint32_t halfRate, std::uint32_t bandwidth);

class MeasurementStep {
 public:
  // The tuning targets: the CW tone (shift 0) and the FSK centre and shift.
  void SetTargets(const TuningTarget& cw, const TuningTarget& fsk);
  // The time constant of the measurement's own spectrum, seconds.
  void SetSmoothing(double seconds) {
    smoothingS_ = seconds;
    fsk_.SetSmoothing(seconds);
  }

  // Where the transform of the next buffer goes (FFTMagnitudesAndBins).
  ComplexBins& Bins() { return bins_; }

  // One buffer of `count` samples at sampleRate Hz, taken at ms; Bins()
  // holds its transform when `transformed`. spectrum: the magnitudes the
  // tracking reads (for the signal-to-noise ratio). A change of tracking
  // or rate starts every measurement afresh.
  void Buffer(const std::int16_t* samples, int count, bool transformed, const tavri::Bins& spectrum,
              const TrackedPeaks& peaks, double sampleRate, std::int64_t ms);

  // The same on a spectrum of any length and window in place of Bins() and
  // the 512-point magnitudes. The cursors' frequencies are taken to the
  // spectrum's own peaks (PeaksInSpectrum). A change of resolution also
  // starts every measurement afresh.
  void Buffer(const std::int16_t* samples, int count, bool transformed, const SpectrumView& spectrum,
              const TrackedTones& tones, double sampleRate, std::int64_t ms);

  // The figures after the last buffer.
  const MeasurementFigures& Figures() const { return figures_; }
  // The measurement's own spectrum: every transformed buffer since the
  // last restart, smoothed over SetSmoothing's time.
  const SmoothedSpectrum& Smoothed() const { return smoothed_; }

 private:
  void Measure(const std::int16_t* samples, int count, bool transformed, const SpectrumView& spectrum,
               const TrackedPeaks& peaks, double sampleRate, std::int64_t ms);
  void Restart(MeasurementFigures::Kind tracking, double sampleRate, const Resolution& resolution);
  void Cw(const SpectrumView& spectrum, const TrackedPeaks& peaks, double seconds, double newShare, std::int64_t ms);
  // The signal-to-noise ratio of the tracked tones and the noise density at
  // them, with their uncertainties: a CW tone's from cwSnr_, an FSK pair's
  // from fskSnr_.
  void SignalAndNoise(const TrackedPeaks& peaks, double newShare);
  // The CW tone's distortion.
  void NoiseAndDistortion(const SpectrumView& spectrum, const TrackedPeaks& peaks, double sampleRate);

  ComplexBins bins_;
  std::array<std::complex<double>, BinCount / 2 + 1> halfBins_{};  // bins_ as complex numbers
  std::array<double, BinCount / 2 + 1> halfSpectrum_{};            // the 512-point magnitudes
  Resolution resolution_;
  TuningTarget cwTarget_;
  TuningTarget fskTarget_;
  MeasurementFigures::Kind tracking_ = MeasurementFigures::Kind::None;
  double sampleRate_ = 0;
  FskMeasurement fsk_;
  DriftMeter drift_;
  CwPitch cw_;
  LocalNoise noise_;              // near the tracked tones in the smoothed spectrum, at the last buffer
  double samplesSeen_ = 0;        // transformed since the restart
  double transformLength_ = 0;    // samples in the latest transform
  WeightedSpread smoothedCount_;  // the smoothed spectrum's memory: its effective number of transforms
  TuningMeter meter_;
  MeasurementFigures figures_;
  double smoothingS_ = 1;
  SmoothedSpectrum smoothed_;
  ToneSnr cwSnr_;   // the CW tone's ratio and the noise at it, from a windowed transform of the samples
  ToneSnr fskSnr_;  // the FSK pair's
};

}  // namespace tavri
