#pragma once
// The FSK figures of the tracked pair, buffer by buffer: mark, space,
// centre, shift and keying speed, each with its standard uncertainty, and
// why a figure is missing.
//
// The pair is looked for in the measurement's own smoothed spectrum
// (FindFskPair; the cursors only hint where), whatever the display averages
// or shows; a shift neither known nor learned is learned once a pair of it
// holds for LearnSeconds. Its tones come from the keying estimator's steady
// runs once it has found the keying (with the noise's pull taken off, the
// noise read from the smoothed spectrum's floor), else from the
// power-weighted mean of each transform's tone near the pair. With a known
// target whose pair the spectrum shows as one hump (fast keying, as Bell
// 103's), the keying estimator is tuned to the target's tones, and its
// keyed tones, once found near them, are the pair. A single outlying
// reading is held back (OutlierGate) and leaves the tuning meter as it was.

#include <cstdint>
#include <optional>

#include "measure/BaudEstimator.h"
#include "measure/FskPairSearch.h"
#include "measure/MeasurementFigures.h"
#include "measure/OutlierGate.h"
#include "measure/Resolution.h"
#include "measure/SmoothedSpectrum.h"
#include "measure/ToneEstimate.h"
#include "measure/TuningMeter.h"
#include "measure/WeightedSpread.h"

namespace tavri {

class FskMeasurement {
 public:
  // Starts afresh (a new tracking, rate or resolution).
  void Reset();
  void SetTarget(const TuningTarget& target) { target_ = target; }
  // The time constant of the smoothed spectrum, seconds.
  void SetSmoothing(double seconds) { smoothingS_ = seconds; }

  // One transformed buffer of `count` samples at sampleRate Hz, taken at
  // ms: `spectrum` its transform, lowHz and highHz the cursors' tones (0:
  // no peak), `smoothed` the smoothed spectrum with this transform in it.
  // Fills the FSK fields of `figures` (Fsk, Baud, Why, BaudWhy and their
  // uncertainties, the offset's) and feeds `meter` with each accepted pair.
  void Add(const std::int16_t* samples, int count, const SpectrumView& spectrum, double lowHz, double highHz,
           const SmoothedSpectrum& smoothed, double sampleRate, std::int64_t ms, TuningMeter& meter,
           MeasurementFigures& figures);

 private:
  // The pair in the smoothed spectrum, its shift learned once it holds.
  FskPair FindPair(std::span<const double> power, double lowHz, double highHz, const Resolution& resolution,
                   double buffers, double bufferSeconds);
  // Each tone of the latest transform near the pair, into the spreads.
  void AddReadings(const SpectrumView& spectrum, const FskPair& pair, double bufferSeconds);
  // Tunes the keying estimator to the pair, or afresh when it has moved.
  void TuneKeying(const FskPair& pair, const Resolution& resolution, double sampleRate);
  struct KeyedPair {
    ToneEstimate Low;
    ToneEstimate High;
    double LowSigmaHz = 0;
    double HighSigmaHz = 0;
  };
  std::optional<KeyedPair> Keyed() const;
  // The figures and their uncertainties from the pair and the keyed tones.
  void FiguresOf(const FskPair& pair, const Resolution& resolution, double buffers, MeasurementFigures& figures) const;
  static void Show(const ToneEstimate& mark, const ToneEstimate& space, double markSigmaHz, double spaceSigmaHz,
                   const Resolution& resolution, MeasurementFigures& figures);
  // Whether the keyed tones of the target's pair stand in for a pair the
  // spectrum does not resolve; tunes the keying estimator to the target.
  bool OnTarget(const Resolution& resolution, double sampleRate);
  double SpectralSigmaHz(const WeightedSpread& spread, double ratio, const Resolution& resolution,
                         double buffers) const;
  static double SpectralHz(const WeightedSpread& spread, double pairHz);
  // How far the spectrum's pair may wander before the keying estimator is
  // tuned afresh (RetuneBins of it; LockedRetuneBins once it has found the
  // keying, which is also how far the keyed tones may lie from the pair), Hz.
  double KeyedReachHz(const Resolution& resolution) const;
  // Effective number of independent transforms in the smoothed spectrum.
  double SmoothedBuffers(long added, double bufferSeconds, int transformLength, int count) const;

  TuningTarget target_;
  double smoothingS_ = 1;
  double sampleRate_ = 0;
  BaudEstimator baud_;
  WeightedSpread markSpread_;  // the latest transforms' tones near the pair
  WeightedSpread spaceSpread_;
  int spreadMarkBin_ = 0;  // the pair's bins the spreads belong to
  int spreadSpaceBin_ = 0;
  double learnedShiftHz_ = 0;  // 0: none yet
  double candidateShiftHz_ = 0;
  int candidateCount_ = 0;  // buffers in a row with a pair of that shift
  OutlierGate gate_;
  MeasurementFigures shown_;  // the FSK figures last accepted
  double tunedLowHz_ = 0;
  double tunedHighHz_ = 0;
  double noisePower_ = 0;  // the noise's variance per sample near the pair, taken off the keyed tones
  int mistuned_ = 0;       // buffers in a row with the tones off the tuned ones
  bool refined_ = false;   // tuned on the keyed tones since the last tuning on the spectrum's
};

}  // namespace tavri
