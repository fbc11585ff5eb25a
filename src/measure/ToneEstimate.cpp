#include "measure/ToneEstimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"
#include "core/ToneInterpolation.h"

namespace tavri {

namespace {

using Spectrum = std::span<const std::complex<double>>;

// Quinn's tau function.
Extended Tau(Extended x) {
  const Extended root = std::sqrt(static_cast<Extended>(2) / 3);
  return std::log(3 * x * x + 6 * x + 1) / 4 -
         std::sqrt(static_cast<Extended>(6)) / 24 * std::log((x + 1 - root) / (x + 1 + root));
}

Extended Power(Spectrum b, int k) {
  return static_cast<Extended>(b[k].real()) * b[k].real() + static_cast<Extended>(b[k].imag()) * b[k].imag();
}

// Re(X[j] / X[k]) = Re(X[j] conj X[k]) / |X[k]|^2; the same for the transform
// and its conjugate, so the sign of the transform's exponent does not matter.
Extended RealRatio(Spectrum b, int j, int k) {
  return (static_cast<Extended>(b[j].real()) * b[k].real() + static_cast<Extended>(b[j].imag()) * b[k].imag()) /
         Power(b, k);
}

// Quinn's offset from bin k, in bins; not finite when the neighbours are
// degenerate.
Extended QuinnOffset(Spectrum bins, int bin) {
  const Extended ap = RealRatio(bins, bin + 1, bin);
  const Extended am = RealRatio(bins, bin - 1, bin);
  const Extended dp = -ap / (1 - ap);
  const Extended dm = am / (1 - am);
  return (dp + dm) / 2 + Tau(dp * dp) - Tau(dm * dm);
}

Extended WindowedOffset(Spectrum bins, int bin, WindowKind window) {
  const std::array<double, 3> magnitudes{std::abs(bins[bin - 1]), std::abs(bins[bin]), std::abs(bins[bin + 1])};
  return InterpolatePeak(magnitudes, 1, window) - 1;
}

}  // namespace

ToneEstimate EstimateTone(Spectrum bins, int bin, const Resolution& resolution) {
  ToneEstimate result;
  result.Bin = bin;
  const int last = static_cast<int>(bins.size()) - 2;
  if (bin < 1 || bin > last || Power(bins, bin) <= 0) return result;

  const bool rectangular = resolution.Window == WindowKind::Rectangular;
  Extended delta = 0;
  if (rectangular) {
    delta = QuinnOffset(bins, bin);
  } else {
    // A wide, flat lobe in noise may put the largest bin a neighbour or two
    // away from the one nearest the tone; the interpolator then stops at
    // half a bin, and the estimate moves on to that neighbour (at most a main
    // lobe away).
    delta = WindowedOffset(bins, bin, resolution.Window);
    for (int step = 0; step < LobeHalfWidthBins(resolution.Window); ++step) {
      const int next = bin + (delta > 0 ? 1 : -1);
      if (std::fabs(delta) < static_cast<Extended>(0.5) || next < 1 || next > last || Power(bins, next) <= 0) break;
      bin = next;
      delta = WindowedOffset(bins, bin, resolution.Window);
    }
    result.Bin = bin;
  }
  if (!std::isfinite(static_cast<double>(delta))) return result;
  delta = std::clamp(delta, static_cast<Extended>(-0.5), static_cast<Extended>(0.5));

  const Extended binHz = resolution.HzPerBin;
  result.Valid = true;
  result.Hz = (bin + delta) * binHz;
  // Rectangular: |X[k]| = A n / 2 * |sin(pi d) / (n sin(pi d / n))|, close to
  // the sinc.
  Extended scallop = 1;
  if (rectangular) {
    const Extended piDelta = std::numbers::pi_v<Extended> * delta;
    scallop = std::fabs(piDelta) < 1e-9L ? 1 : piDelta / std::sin(piDelta);
  } else {
    scallop = 1 / static_cast<Extended>(WindowResponse(resolution.Window, static_cast<double>(delta)));
  }
  // 512-point units: a sine of amplitude A reads A * BinCount / 2.
  result.Amplitude = 2 * std::sqrt(Power(bins, bin)) / BinCount * scallop;
  return result;
}

ToneEstimate RefinePeak(Spectrum bins, int near, const Resolution& resolution) {
  const int last = std::max(1, static_cast<int>(bins.size()) - 2);
  const int low = std::clamp(near - 1, 1, last);
  const int high = std::clamp(near + 1, 1, last);
  int peak = low;
  for (int k = low + 1; k <= high; ++k) {
    if (Power(bins, k) > Power(bins, peak)) peak = k;
  }
  if (resolution.Window != WindowKind::Rectangular) {
    for (int step = 0; step < LobeHalfWidthBins(resolution.Window); ++step) {
      if (peak > 1 && Power(bins, peak - 1) > Power(bins, peak)) {
        --peak;
      } else if (peak < last && Power(bins, peak + 1) > Power(bins, peak)) {
        ++peak;
      } else {
        break;
      }
    }
  }
  return EstimateTone(bins, peak, resolution);
}

std::array<std::complex<double>, BinCount / 2 + 1> HalfSpectrum(const ComplexBins& bins) {
  std::array<std::complex<double>, BinCount / 2 + 1> half;
  for (int k = 0; k <= BinCount / 2; ++k) half[k] = {bins.Re[k], bins.Im[k]};
  return half;
}

ToneEstimate EstimateTone(const ComplexBins& bins, int bin, double sampleRate) {
  return EstimateTone(HalfSpectrum(bins), bin, DefaultResolution(sampleRate));
}

ToneEstimate RefinePeak(const ComplexBins& bins, int near, double sampleRate) {
  return RefinePeak(HalfSpectrum(bins), near, DefaultResolution(sampleRate));
}

}  // namespace tavri
