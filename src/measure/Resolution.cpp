#include "measure/Resolution.h"

#include <cmath>
#include <numbers>
#include <span>

#include "core/AnalyserState.h"
#include "core/Numeric.h"

namespace tavri {

namespace {

// sin(pi x) / (pi x), 1 at 0.
Extended Sinc(Extended x) {
  const Extended px = std::numbers::pi_v<Extended> * x;
  return std::fabs(px) < 1e-9L ? 1 : std::sin(px) / px;
}

}  // namespace

Resolution DefaultResolution(double sampleRate) {
  return {.HzPerBin = sampleRate / BinCount, .Window = WindowKind::Rectangular};
}

double LobeScale(WindowKind window) {
  return window == WindowKind::Rectangular ? 1.0 : NoiseBandwidthBins(window);
}

double LobeHz(const Resolution& resolution, double bins) {
  return bins * resolution.HzPerBin * LobeScale(resolution.Window);
}

int LobeHalfWidthBins(WindowKind window) {
  switch (window) {
    case WindowKind::Rectangular: return 1;
    case WindowKind::Hann:
    case WindowKind::BlackmanHarris: return 3;
    case WindowKind::FlatTop: return 5;
  }
  return 1;
}

// Each cosine term a_m of the window puts sinc lobes at +-m bins; their
// signs and those of the terms cancel, so all add (the long-transform
// limit, within a few parts in a million at 512 points).
double WindowResponse(WindowKind window, double delta) {
  const std::span<const double> terms = WindowTerms(window);
  Extended sum = terms[0] * Sinc(delta);
  for (std::size_t m = 1; m < terms.size(); ++m) {
    const auto shift = static_cast<Extended>(m);
    sum += terms[m] / 2 * (Sinc(delta - shift) + Sinc(delta + shift));
  }
  return static_cast<double>(std::fabs(sum) / terms[0]);
}

}  // namespace tavri
