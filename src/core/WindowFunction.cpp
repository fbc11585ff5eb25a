#include "core/WindowFunction.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "core/Numeric.h"

namespace tavri {
namespace {

// Every window here is a sum of cosines over one period of n samples:
// w[j] = a0 - a1 cos(2 pi j / n) + a2 cos(4 pi j / n) - a3 cos(6 pi j / n) + ...
constexpr std::array<double, 1> RectangularTerms = {1.0};
constexpr std::array<double, 2> HannTerms = {0.5, 0.5};
// 4-term Blackman-Harris (-92 dB sidelobes).
constexpr std::array<double, 4> BlackmanHarrisTerms = {0.35875, 0.48829, 0.14128, 0.01168};
// 5-term flat-top (ISO 18431-2): amplitude within 0.01 dB anywhere between
// bins.
constexpr std::array<double, 5> FlatTopTerms = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};

}  // namespace

std::span<const double> WindowTerms(WindowKind kind) {
  switch (kind) {
    case WindowKind::Rectangular: return RectangularTerms;
    case WindowKind::Hann: return HannTerms;
    case WindowKind::BlackmanHarris: return BlackmanHarrisTerms;
    case WindowKind::FlatTop: return FlatTopTerms;
  }
  return RectangularTerms;
}

std::string_view WindowName(WindowKind kind) {
  switch (kind) {
    case WindowKind::Rectangular: return "rectangular";
    case WindowKind::Hann: return "hann";
    case WindowKind::BlackmanHarris: return "blackman-harris";
    case WindowKind::FlatTop: return "flat-top";
  }
  return "rectangular";
}

std::optional<WindowKind> ParseWindow(std::string_view name) {
  for (const WindowKind kind :
       {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris, WindowKind::FlatTop}) {
    if (name == WindowName(kind)) return kind;
  }
  return std::nullopt;
}

std::vector<double> WindowCoefficients(WindowKind kind, int n) {
  const std::span<const double> terms = WindowTerms(kind);
  std::vector<double> w(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const Extended phase = 2 * std::numbers::pi_v<Extended> * j / n;
    Extended sum = 0;
    Extended sign = 1;
    for (std::size_t m = 0; m < terms.size(); ++m) {
      sum += sign * terms[m] * std::cos(static_cast<Extended>(m) * phase);
      sign = -sign;
    }
    w[static_cast<std::size_t>(j)] = static_cast<double>(sum);
  }
  return w;
}

double CoherentGain(WindowKind kind) {
  // Over a whole period every cosine term sums to zero, leaving a0.
  return WindowTerms(kind)[0];
}

double NoiseBandwidthBins(WindowKind kind) {
  // n * sum(w^2) / sum(w)^2; over a whole period the cross terms vanish and
  // each cosine term contributes a_m^2 / 2.
  const std::span<const double> terms = WindowTerms(kind);
  Extended power = static_cast<Extended>(terms[0]) * terms[0];
  for (std::size_t m = 1; m < terms.size(); ++m) power += static_cast<Extended>(terms[m]) * terms[m] / 2;
  return static_cast<double>(power / (static_cast<Extended>(terms[0]) * terms[0]));
}

}  // namespace tavri
