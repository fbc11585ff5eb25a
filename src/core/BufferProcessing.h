#pragma once
// Turning one captured buffer into what the display draws: the running
// average of the magnitudes, the spectrum polyline and the waveform polyline.
// Everything is read from the analyser state and the arguments; nothing here
// allocates. Both trace builders fill all 511 points on every call, so the
// drawing code never meets a stale tail.

#include <cstdint>

#include "core/AnalyserState.h"

namespace tavri {

// Folds s.Magnitudes into s.Spectrum. AvgCount 0 or 1: plain copy, AvgAccum
// untouched. Otherwise an exponential moving average giving the newest
// buffer the weight 1 / AvgCount: per bin, accumulator += magnitude,
// avg = accumulator / AvgCount, Spectrum = Trunc(avg),
// accumulator = Trunc(accumulator - avg). A steady input x settles the
// output near x, a little below it (both steps truncate). The accumulators
// carry over unchanged when the count changes or averaging is switched off.
void AverageBuffers(AnalyserState& s);

// Builds s.SpecPoints from s.Spectrum, scaled by s.SpecGainLevel (0..100)
// and by the bin step of s.HalfRate and s.Bandwidth. Sets Spectrum[0] and
// Spectrum[1] to 1 first (DC and the lowest bin are flattened and stay so).
// Point i shows bin i at x = Round(i * BinStep), y = Trunc(base -
// Spectrum[i] * scale) with base = displayHeight - 2 and
// scale = 0.04 / (102 - gain); y may be negative (the surface clips). Bins
// are drawn while x <= 511 and i <= 510; the remaining points all lie at
// (x of the first bin not drawn, base).
void SpecToPoints(AnalyserState& s, int displayHeight);

// Builds s.WavePoints from 512 samples, scaled by s.WaveGainLevel (0..100);
// positive samples are drawn upwards from the zero line
// ybase = displayHeight / 2 - gain / 4.
// Untriggered: point i = (i, sample i) for i = 1..511; sample 0 is not shown.
// Triggered: t is the first position of the largest positive sample among
// samples 1..255 (0 if none is positive); points 1..255 show samples
// t+1..t+255 two pixels apart from x = 2, points 256..511 lie at
// (512, Trunc(ybase)). A triggered call never reads beyond sample 510.
void SineToPoints(AnalyserState& s, const std::int16_t* samples, int displayHeight, bool triggered);

}  // namespace tavri
