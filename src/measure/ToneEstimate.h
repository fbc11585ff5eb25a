#pragma once
// Sub-bin frequency of a tone from the complex bins of the analyser's
// 512-point unwindowed transform (FFTMagnitudesAndBins).
//
// Quinn's second estimator: it suits the rectangular window exactly (it uses
// the ratios of the neighbouring complex bins to the peak bin, whose real
// parts carry the offset without the noise enhancement of magnitude ratios)
// and comes close to the Cramer-Rao bound. Measured on generated tones over
// a whole bin: worst error 0.17 Hz at SNR 20 dB and 1.2 Hz at 0 dB at 8000
// Hz; 1.0 Hz and 7.3 Hz at 48000 Hz (the bin is six times as wide).
// Candan's corrected Jacobsen estimator was 40% worse, the magnitude ratio of
// the two largest bins six to fourteen times worse.

#include "core/Fourier.h"

namespace tavri {

struct ToneEstimate {
  bool Valid = false;    // false: no tone (an empty bin or no neighbours)
  double Hz = 0;         // estimated frequency
  double Amplitude = 0;  // estimated sine amplitude in sample units (full scale 32767)
  int Bin = 0;           // the peak bin the estimate started from
};

// The tone whose peak is in bin `bin` (1..255; the bins either side are
// used). sampleRate in Hz. The amplitude is corrected for the scalloping of
// the rectangular window, so a tone between bins reads as loud as on one.
ToneEstimate EstimateTone(const ComplexBins& bins, int bin, double sampleRate);

// EstimateTone at the largest of bins near-1..near+1 (clamped to 1..255):
// the tracked bin of the averaged spectrum need not be the peak of the
// latest transform.
ToneEstimate RefinePeak(const ComplexBins& bins, int near, double sampleRate);

}  // namespace tavri
