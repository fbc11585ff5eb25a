#pragma once
// Window functions applied to the samples before a transform, and the
// figures that correct levels and widths for them.
//
// Names as the options file and the command line spell them:
// "rectangular", "hann", "blackman-harris" (4-term, -92 dB sidelobes) and
// "flat-top" (the 5-term flat-top of ISO 18431-2: a sine reads its level
// within 0.01 dB anywhere between bins; sidelobes below -90 dB).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

enum class WindowKind { Rectangular, Hann, BlackmanHarris, FlatTop };

// "rectangular", "hann", "blackman-harris", "flat-top".
std::string_view WindowName(WindowKind kind);
// The kind spelled `name` (exactly as WindowName gives it); nullopt otherwise.
std::optional<WindowKind> ParseWindow(std::string_view name);

// The n coefficients of `kind` (periodic form, as for spectral analysis:
// w[j] for j = 0..n-1 over a period of n). n >= 1.
std::vector<double> WindowCoefficients(WindowKind kind, int n);

// The cosine terms a0, a1, ... of `kind`: w[j] = sum over m of
// (-1)^m a_m cos(2 pi m j / n), all a_m > 0 (rectangular: {1}; Hann:
// {0.5, 0.5}). Static storage.
std::span<const double> WindowTerms(WindowKind kind);

// Coherent gain: a0, the mean of the coefficients for any n above the number
// of terms (1 for rectangular). A sine of
// amplitude A centred on a bin of an n-point transform gives A * n / 2 * gain.
double CoherentGain(WindowKind kind);
// Equivalent noise bandwidth in bins (1 for rectangular, 1.5 for Hann, ...).
double NoiseBandwidthBins(WindowKind kind);

}  // namespace tavri
