#include "measure/Resolution.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/AnalyserState.h"
#include "core/Numeric.h"

namespace tavri {

namespace {

// The response is taken from a 256-point window: it differs from that of a
// longer one by a few parts in a million within the main lobe.
constexpr int ResponsePoints = 256;

const std::vector<double>& ResponseWindow(WindowKind window) {
  static const std::array<std::vector<double>, 4> windows{
      WindowCoefficients(WindowKind::Rectangular, ResponsePoints),
      WindowCoefficients(WindowKind::Hann, ResponsePoints),
      WindowCoefficients(WindowKind::BlackmanHarris, ResponsePoints),
      WindowCoefficients(WindowKind::FlatTop, ResponsePoints),
  };
  return windows[static_cast<std::size_t>(window)];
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

double WindowResponse(WindowKind window, double delta) {
  const Extended pi = std::numbers::pi_v<Extended>;
  if (window == WindowKind::Rectangular) {
    const Extended x = pi * delta;
    return std::fabs(x) < 1e-9L ? 1.0 : static_cast<double>(std::sin(x) / x);
  }
  const std::vector<double>& w = ResponseWindow(window);
  Extended re = 0;
  Extended im = 0;
  Extended sum = 0;
  for (int j = 0; j < ResponsePoints; ++j) {
    const Extended angle = 2 * pi * delta * j / ResponsePoints;
    re += w[j] * std::cos(angle);
    im -= w[j] * std::sin(angle);
    sum += w[j];
  }
  return sum > 0 ? static_cast<double>(std::sqrt(re * re + im * im) / sum) : 0.0;
}

}  // namespace tavri
