#pragma once
// Where a tone lies between bins: the peak's fractional bin position from
// the magnitudes around a local maximum, by an estimator matched to the
// window the transform used. The window's main lobe is known exactly (a sum
// of sinc lobes, one per cosine term), so the estimator finds the offset at
// which that lobe gives the measured ratio: the larger neighbour over the
// peak for rectangular, Hann and Blackman-Harris, (right - left) over the
// sum of the three for the flat-top, whose flat lobe needs both neighbours.
//
// Accuracy for a steady sine away from the first and last few bins (where the
// band's mirror image pulls): with only the 16-bit rounding as noise, within
// 0.002 bin for rectangular at 512 points and 0.0002 bin beyond, and within
// 0.0001 bin for the other windows at every length. In white noise whose
// power over the whole band is 1/100 of the tone's (20 dB SNR): within 0.02
// bin at 512 points (0.025 Blackman-Harris, 0.08 flat-top), 0.006 bin at
// 8192 (0.025 flat-top) and 0.002 bin at 65536 (0.005 flat-top). At 0 dB SNR
// the error reaches tenths of a bin at 512 points; the flat-top, made for
// levels, is the least precise in frequency.
#include <span>

#include "core/WindowFunction.h"

namespace tavri {

// Fractional bin of the peak at bin k (0 < k < size - 1, magnitudes[k] not
// below its neighbours): k + delta with |delta| <= 0.5. Returns k itself when
// a neighbour is 0 or k is at either end.
double InterpolatePeak(std::span<const double> magnitudes, int k, WindowKind window);

}  // namespace tavri
