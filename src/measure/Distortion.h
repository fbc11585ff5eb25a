#pragma once
// The noise floor as a density, and the harmonic distortion of a tone, read
// from one transform (SpectrumView::Bins: the latest, not the averaged
// magnitudes, whose averaging would lower the noise's power).
//
// Levels are relative to full scale as the spectrum reads it: a full-scale
// sine centred on a bin is 0 dBFS (FullScaleMagnitude).
//
// Noise density: the median bin power away from the tones, over ln 2 (the
// mean power of Gaussian noise in a bin: its bin power is exponential, whose
// median is ln 2 times its mean), per Hz: divided by the bin's noise
// bandwidth, NoiseBandwidthBins(window) * HzPerBin. White noise of RMS
// sigma (in units of full scale) reads sigma^2 * 2 / (rate / 2) per Hz.
//
// Distortion of a tone at toneHz: the fundamental's power is that of the
// bins of its main lobe (LobeHalfWidthBins either side of the bin nearest
// the tone) and of the bins beyond it that still hold more than twice the
// mean noise (side lobes, leakage; up to half the way to the second
// harmonic), less the noise in them; each harmonic 2..10 below half the rate
// likewise at the bin nearest its frequency (a harmonic at or under the
// noise counts as 0). The total is the power of every bin from
// FirstDistortionBin to length/2. So
//   THD   = sum of the harmonics / fundamental,
//   THD+N = (total - fundamental) / total,
//   SINAD = total / (total - fundamental),
// each as 10 log10 of the ratio in dB and as 100 sqrt(ratio) in %.
// SINAD in dB is minus THD+N in dB. A window widens a tone's lobe and a
// noise bin alike, so the ratios need no window correction. A tone between
// bins of the unwindowed transform leaks into every bin; what lies beyond
// half the way to the next harmonic reads as noise, so THD+N is then no
// lower than that leakage.

#include <optional>
#include <span>

#include "measure/Resolution.h"

namespace tavri {

// Bins below this are left out (DC and the tracking's cleared bins).
constexpr int FirstDistortionBin = 2;
// The highest harmonic counted.
constexpr int LastHarmonic = 10;

// Noise density in dBFS/Hz of `spectrum`'s latest transform, with the main
// lobes of the tones at toneHz (and their harmonics up to LastHarmonic) left
// out. None when no bin is left or the median is 0.
std::optional<double> NoiseDensityDbfsPerHz(const SpectrumView& spectrum, std::span<const double> toneHz);

struct DistortionFigures {
  double ThdDb = 0;
  double ThdPercent = 0;
  double ThdNDb = 0;
  double ThdNPercent = 0;
  double SinadDb = 0;
  int Harmonics = 0;  // harmonics counted: those below half the rate
};

// The distortion of the tone at toneHz in `spectrum`'s latest transform at
// sampleRate Hz. None when the tone's bin is under FirstDistortionBin or
// beyond the spectrum, or its power is not above the noise.
std::optional<DistortionFigures> MeasureDistortion(const SpectrumView& spectrum, double toneHz, double sampleRate);

}  // namespace tavri
