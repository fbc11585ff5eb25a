#pragma once
// The tracked peaks found again in a spectrum of another length or window.
//
// The cursors track peaks of the 512-point transform. A longer transform
// separates tones that those bins do not (at 48000 Hz a 170 Hz pair lies
// 1.8 bins apart), so each cursor stands only for a neighbourhood in which
// the long spectrum's own peaks are looked up.

#include "measure/MeasurementStep.h"
#include "measure/Resolution.h"

namespace tavri {

// The peaks of `peaks` (bins of the 512-point transform at sampleRate Hz) as
// bins of spectrum.Magnitudes: local maxima, bins 2..length/2 - 1.
// - A cursor alone (CW, or FSK without a second tone) goes to the largest
//   peak within a 512-point bin and a main lobe (LobeHalfWidthBins) of it.
// - An FSK pair under twice ResolvableBins apart (one tone and its flank to
//   the 512-point transform, perhaps) is looked for together within two
//   512-point bins and a main lobe of either cursor: the largest peak, then
//   the largest at least LobeHz(ResolvableBins) from it; the lower one is
//   the mark. Without such a second peak both stand on the first.
// - A wider FSK pair: each cursor alone.
// Bins 0 and 1 (no peak) stay as they are; a cursor without a peak in reach
// keeps the bin nearest its frequency.
TrackedPeaks PeaksInSpectrum(const TrackedPeaks& peaks, const SpectrumView& spectrum, double sampleRate);

}  // namespace tavri
