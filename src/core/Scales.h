#pragma once
// Scale factors of the display: how FFT bins map to pixels and pixels back to
// frequencies, and the text of the label at the right end of the axis.

#include <cstdint>
#include <string>

#include "core/AnalyserState.h"

namespace tavri {

// Pixels per bin on the trace: halfRate / (bandwidth / 2), formed in extended
// precision and held as a double. A result of 0 (halfRate 0) becomes 1. A
// bandwidth of 0 is taken as halfRate (the Nyquist bandwidth), so the step
// is 2; it never divides by zero. A bin b is drawn at x = Round(b * BinStep).
double BinStep(std::uint32_t halfRate, std::uint32_t bandwidth);

// Recomputes HalfRate, HzPerBin, PixelsPerBin and MaxDisplayFreq from
// s.SampleRate and s.Bandwidth, in that order. The caller has set SampleRate
// (one of the five capture rates) and Bandwidth beforehand.
//
// A Bandwidth of 0 can only come from a damaged configuration file; it is
// replaced in the state by HalfRate, the Nyquist bandwidth, before the
// factors are formed, so no factor is infinite or NaN.
void ApplyScales(AnalyserState& s);

// Caption of the label at the right end of the axis, from the scales set by
// ApplyScales. Spectrum and sonagraph (waveformLabel false): the frequency at
// pixel 512 in Hz, cut towards zero. Waveform: the span of one 512-sample
// buffer in ms, Round(1 / HzPerBin * 1000) taken as unsigned 16-bit.
std::string MaxAudioFreqText(const AnalyserState& s, bool waveformLabel);

}  // namespace tavri
