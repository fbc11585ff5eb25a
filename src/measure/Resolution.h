#pragma once
// A spectrum of any transform length and window as the measurement reads it,
// and the widths that follow from its bins and window.
//
// The specified transform is 512 points with no window; a longer one (up to
// 65536 points) or a window function narrows the bins or widens the main
// lobe. Every width the measurement judges in bins (two tones told apart, a
// jump that restarts an average) is a count of rectangular-window bins scaled
// by the window's noise bandwidth, so that the 512-point rectangular
// transform keeps its figures exactly.

#include <complex>
#include <span>

#include "core/WindowFunction.h"

namespace tavri {

// How finely a spectrum resolves tones.
struct Resolution {
  double HzPerBin = 0;  // width of one bin: sample rate / transform length
  WindowKind Window = WindowKind::Rectangular;

  bool operator==(const Resolution&) const = default;
};

// The specified transform at sampleRate Hz: 512 points, rectangular.
Resolution DefaultResolution(double sampleRate);

// Factor on bin counts for the window's main lobe: its noise bandwidth in
// bins (exactly 1 for rectangular; 1.5 for Hann, about 2 for Blackman-Harris
// and 3.8 for flat-top).
double LobeScale(WindowKind window);

// Hz of `bins` rectangular-window bins at this resolution:
// bins * HzPerBin * LobeScale(Window).
double LobeHz(const Resolution& resolution, double bins);

// Bins either side of a tone's peak bin that hold nearly all of its power
// (more than 99% anywhere between bins): 1 for rectangular, 3 for Hann and
// Blackman-Harris, 5 for flat-top.
int LobeHalfWidthBins(WindowKind window);

// The window's amplitude response `delta` bins away from a tone, relative to
// its response on the tone (1 at delta 0); for |delta| <= 0.5 it is the
// scalloping loss of a tone between bins. Rectangular: sin(pi d) / (pi d);
// 0.637 for rectangular at half a bin, 0.849 for Hann, 0.997 for flat-top.
double WindowResponse(WindowKind window, double delta);

// One transform as the measurement reads it. Both spans hold bins
// 0..length/2 (length/2 + 1 of them) in the 512-point transform's units: a
// sine of amplitude A centred on a bin reads A * 256.
struct SpectrumView {
  std::span<const std::complex<double>> Bins;  // the latest transform
  std::span<const double> Magnitudes;          // the spectrum the tracking reads (averaged)
  Resolution Res;
};

}  // namespace tavri
