#pragma once
// Sub-bin frequency of a tone from the complex bins of a transform of any
// length and window.
//
// Rectangular window: Quinn's second estimator. It suits the rectangular
// window exactly (it uses the ratios of the neighbouring complex bins to the
// peak bin, whose real parts carry the offset without the noise enhancement
// of magnitude ratios) and comes close to the Cramer-Rao bound. Measured on
// generated tones over a whole bin of the 512-point transform: worst error
// 0.17 Hz at SNR 20 dB and 1.2 Hz at 0 dB at 8000 Hz; 1.0 Hz and 7.3 Hz at
// 48000 Hz (the bin is six times as wide). Candan's corrected Jacobsen
// estimator was 40% worse, the magnitude ratio of the two largest bins six to
// fourteen times worse.
// Other windows: the interpolator matched to the window (InterpolatePeak)
// on the magnitudes of the peak bin and its neighbours.

#include <array>
#include <complex>
#include <span>

#include "core/Fourier.h"
#include "measure/Resolution.h"

namespace tavri {

struct ToneEstimate {
  bool Valid = false;    // false: no tone (an empty bin or no neighbours)
  double Hz = 0;         // estimated frequency
  double Amplitude = 0;  // estimated sine amplitude in sample units (full scale 32767)
  int Bin = 0;           // the peak bin the estimate started from
};

// The tone whose peak is in bin `bin` of `bins` (bins 0..length/2 of the
// transform, in the 512-point transform's units; 1..length/2 - 1 are
// estimated, the bins either side are used). The amplitude is corrected for
// the window's scalloping, so a tone between bins reads as loud as on one.
ToneEstimate EstimateTone(std::span<const std::complex<double>> bins, int bin, const Resolution& resolution);

// EstimateTone at the largest of bins near-1..near+1 (clamped to
// 1..length/2 - 1): the tracked bin of the averaged spectrum need not be the
// peak of the latest transform. For a window other than rectangular the
// search then climbs to the local maximum, at most a main lobe away.
ToneEstimate RefinePeak(std::span<const std::complex<double>> bins, int near, const Resolution& resolution);

// The 512-point transform's bins 0..256 (the rest mirror them) as complex
// numbers, exactly as FFTMagnitudesAndBins gave them.
std::array<std::complex<double>, BinCount / 2 + 1> HalfSpectrum(const ComplexBins& bins);

// The same for the complex bins of the analyser's 512-point unwindowed
// transform (FFTMagnitudesAndBins) at sampleRate Hz.
ToneEstimate EstimateTone(const ComplexBins& bins, int bin, double sampleRate);
ToneEstimate RefinePeak(const ComplexBins& bins, int near, double sampleRate);

}  // namespace tavri
