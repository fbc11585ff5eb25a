#pragma once
// Where a tone lies between bins: the peak's fractional bin position from
// the magnitudes around a local maximum, by an interpolator matched to the
// window the transform used (a parabola through log magnitudes corrected for
// the window's main-lobe shape, or an estimator of equal or better accuracy).
//
// For a steady sine well above the noise, the position is within 0.02 bin
// of the truth for every window (0.05 bin for rectangular, whose main lobe
// is least parabolic) anywhere between two bins.
#include <span>

#include "core/WindowFunction.h"

namespace tavri {

// Fractional bin of the peak at bin k (0 < k < size - 1, magnitudes[k] not
// below its neighbours): k + delta with |delta| <= 0.5. Returns k itself when
// a neighbour is 0 or k is at either end.
double InterpolatePeak(std::span<const double> magnitudes, int k, WindowKind window);

}  // namespace tavri
