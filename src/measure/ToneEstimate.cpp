#include "measure/ToneEstimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"

namespace tavri {

namespace {

// Quinn's tau function.
Extended Tau(Extended x) {
  const Extended root = std::sqrt(static_cast<Extended>(2) / 3);
  return std::log(3 * x * x + 6 * x + 1) / 4 -
         std::sqrt(static_cast<Extended>(6)) / 24 * std::log((x + 1 - root) / (x + 1 + root));
}

Extended Power(const ComplexBins& b, int k) {
  return static_cast<Extended>(b.Re[k]) * b.Re[k] + static_cast<Extended>(b.Im[k]) * b.Im[k];
}

// Re(X[j] / X[k]) = Re(X[j] conj X[k]) / |X[k]|^2; the same for the transform
// and its conjugate, so the sign of the transform's exponent does not matter.
Extended RealRatio(const ComplexBins& b, int j, int k) {
  return (static_cast<Extended>(b.Re[j]) * b.Re[k] + static_cast<Extended>(b.Im[j]) * b.Im[k]) / Power(b, k);
}

}  // namespace

ToneEstimate EstimateTone(const ComplexBins& bins, int bin, double sampleRate) {
  ToneEstimate result;
  result.Bin = bin;
  if (bin < 1 || bin > BinCount / 2 - 1 || Power(bins, bin) <= 0) return result;

  const Extended ap = RealRatio(bins, bin + 1, bin);
  const Extended am = RealRatio(bins, bin - 1, bin);
  const Extended dp = -ap / (1 - ap);
  const Extended dm = am / (1 - am);
  Extended delta = (dp + dm) / 2 + Tau(dp * dp) - Tau(dm * dm);
  if (!std::isfinite(static_cast<double>(delta))) return result;
  delta = std::clamp(delta, static_cast<Extended>(-0.5), static_cast<Extended>(0.5));

  const Extended binHz = static_cast<Extended>(sampleRate) / BinCount;
  result.Valid = true;
  result.Hz = (bin + delta) * binHz;
  // |X[k]| = A n / 2 * |sin(pi d) / (n sin(pi d / n))|, close to the sinc.
  const Extended piDelta = std::numbers::pi_v<Extended> * delta;
  const Extended scallop = std::fabs(piDelta) < 1e-9L ? 1 : piDelta / std::sin(piDelta);
  result.Amplitude = 2 * std::sqrt(Power(bins, bin)) / BinCount * scallop;
  return result;
}

ToneEstimate RefinePeak(const ComplexBins& bins, int near, double sampleRate) {
  const int low = std::clamp(near - 1, 1, BinCount / 2 - 1);
  const int high = std::clamp(near + 1, 1, BinCount / 2 - 1);
  int peak = low;
  for (int k = low + 1; k <= high; ++k) {
    if (Power(bins, k) > Power(bins, peak)) peak = k;
  }
  return EstimateTone(bins, peak, sampleRate);
}

}  // namespace tavri
