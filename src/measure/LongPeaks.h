#pragma once
// The tracked cursors found again as peaks of a spectrum of any length or
// window.
//
// The cursors stand on a pixel or on a bin of the 512-point transform, each
// some ToleranceHz wide. A longer transform may separate tones that such a
// bin does not (at 48000 Hz a 170 Hz pair lies 1.8 bins of 512 points
// apart), so each cursor stands for a neighbourhood in which the spectrum's
// own peaks are looked up.

#include "measure/MeasurementStep.h"
#include "measure/Resolution.h"

namespace tavri {

// The peaks at `tones` as bins of spectrum.Magnitudes (local maxima, bins
// 2..length/2 - 1):
// - A cursor alone (CW, or FSK without a second tone) goes to the largest
//   peak within ToleranceHz and a main lobe (LobeHalfWidthBins) of it.
// - An FSK pair under 2 * ResolvableBins tolerances apart (to the cursors'
//   bins perhaps one tone and its flank) is looked for together within two
//   tolerances and a main lobe of either cursor: the largest peak, then the
//   largest at least LobeHz(ResolvableBins) from it; the lower one is the
//   mark. Without such a second peak both stand on the first.
// - A wider FSK pair: each cursor alone.
// A cursor under two bins of the spectrum (no peak) gives bin 0; a cursor
// without a peak in reach keeps the bin nearest its frequency.
TrackedPeaks PeaksInSpectrum(const TrackedTones& tones, const SpectrumView& spectrum);

}  // namespace tavri
