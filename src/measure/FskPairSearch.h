#pragma once
// The FSK pair in the measurement's own smoothed power spectrum.
//
// Each tone must be a peak of its own: a local maximum standing at least
// PeakOverFloor above the noise floor, with a dip to at most DipRatio of
// the weaker of the two somewhere between them, and the two at least
// LobeHz(ResolvableBins) apart. So one peak and its flank never make a pair.
// Among such pairs the one whose spacing matches the shift sought (the
// known shift, else a learned one, each within ShiftToleranceHz) wins,
// the stronger (its weaker tone) and the nearer the hinted centre (the
// cursors' when they form a resolved pair, else the target's) the better. Without a match, the best resolved pair is
// returned as unmatched: the caller decides whether to learn its shift.
//
// Frequencies: the window's own interpolator (InterpolatePeak) on the
// magnitudes with the noise floor's mean power taken off each bin, so a
// weak tone in noise is not pulled towards its flanks.

#include <span>

#include "measure/MeasurementFigures.h"
#include "measure/Resolution.h"

namespace tavri {

// Where to look, in Hz; 0: not known.
struct FskPairHints {
  double MarkHz = 0;  // the cursors' tones (lower and higher)
  double SpaceHz = 0;
  double CentreHz = 0;  // the target centre
  double KnownShiftHz = 0;
  double LearnedShiftHz = 0;
  // How sharply a pair's distance from the hinted centre counts against it:
  // a pair this far off scores half. 0: the pair's own spacing (a loose
  // hint, as from cursors); a few hertz when the tones are known closely.
  double ReachHz = 0;
};

struct FskPair {
  // Nothing: found. NoTone: no peak above the floor. TonesTooClose: the
  // shift sought is under LobeHz(ResolvableBins). NoPair: peaks, but no two
  // that form a resolved pair. With TonesTooClose both tones stand on the
  // strongest peak.
  MeasurementFigures::Missing Why = MeasurementFigures::Missing::NoTone;
  bool ShiftMatched = false;  // the spacing matches the known or learned shift
  int MarkBin = 0;            // peak bins of the spectrum
  int SpaceBin = 0;
  double MarkHz = 0;  // interpolated
  double SpaceHz = 0;
  double MarkPower = 0;  // peak bin power over the floor, in the spectrum's units
  double SpacePower = 0;
  double FloorPower = 0;  // the mean noise power per bin
};

// A peak must exceed the floor's mean power this many times (10 dB): a bin
// of noise alone exceeds it with a chance of e^-10 per buffer.
constexpr double PeakOverFloor = 10;
// The lowest power between the two tones, at most this share of the weaker.
constexpr double DipRatio = 0.1;

// How far the pair's spacing may lie from the shift sought: two bins
// (LobeHz(resolution, 2)) or 10% of the shift, whichever is more (a long
// transform of a keyed pair puts its largest bins a bin or two off the
// tones).
double ShiftToleranceHz(const Resolution& resolution, double shiftHz);

// The mean noise power per bin of `power` (bins 2..length/2 - 1): their
// median over the median's share of the mean for a mean of `buffers`
// exponentially distributed readings (ln 2 for one buffer, towards 1 for
// many); 0 with fewer than 3 bins.
double NoiseFloorPower(std::span<const double> power, double buffers);

// power: bins 0..length/2 of a spectrum of `resolution` (mean power per
// bin, e.g. SmoothedSpectrum::Power()), the mean of about `buffers`
// independent transforms.
FskPair FindFskPair(std::span<const double> power, const Resolution& resolution, double buffers,
                    const FskPairHints& hints);

}  // namespace tavri
