#include "core/Fourier.h"

#include <cmath>
#include <memory>

#include "core/Numeric.h"

namespace tavri {

std::uint16_t IndexBitCount(std::uint16_t n) {
  for (std::uint16_t bit = 0; bit <= 16; ++bit) {
    if ((static_cast<std::uint32_t>(n) >> bit) & 1U) return bit;
  }
  return 0;
}

std::uint16_t BitReversedIndex(std::uint16_t index, std::uint16_t bits) {
  // All 16 bits reversed at once, then the top `bits` of them kept: the same
  // as moving the bits over one by one, without a loop per index.
  std::uint32_t r = index;
  r = ((r & 0x5555U) << 1) | ((r >> 1) & 0x5555U);
  r = ((r & 0x3333U) << 2) | ((r >> 2) & 0x3333U);
  r = ((r & 0x0F0FU) << 4) | ((r >> 4) & 0x0F0FU);
  r = ((r & 0x00FFU) << 8) | ((r >> 8) & 0x00FFU);
  if (bits <= 16) return static_cast<std::uint16_t>(r >> (16 - bits));
  return bits < 32 ? static_cast<std::uint16_t>(r << (bits - 16)) : 0;
}

namespace {

// One butterfly of a stage: the rotated lower value (tr, ti) subtracted from
// and added to the upper one, each result rounded to double.
void Butterfly(double* re, double* im, std::uint32_t j, std::uint32_t jj, double tr, double ti) {
  re[jj] = static_cast<Extended>(re[j]) - tr;
  im[jj] = static_cast<Extended>(im[j]) - ti;
  re[j] = static_cast<Extended>(re[j]) + tr;
  im[j] = static_cast<Extended>(im[j]) + ti;
}

// The transform itself: n samples to n complex bins in re and im.
void Transform(std::uint16_t n, const std::int16_t* samples, double angle, double* re, double* im) {
  // Counters are 32-bit so that doubling the stage size past n cannot wrap.
  const std::uint32_t size = n;

  const std::uint16_t bits = IndexBitCount(n);
  for (std::uint32_t i = 0; i < size; ++i) {
    const std::uint16_t j = BitReversedIndex(static_cast<std::uint16_t>(i), bits);
    re[j] = samples[i];
    im[j] = 0;
  }

  // The twiddle factor depends only on the position within a group, and the
  // butterflies of a stage touch disjoint pairs. So each value of the
  // recurrence is applied at its position in every group before the next is
  // formed: the same values and the same results as group by group, with
  // n - 1 twiddle steps per transform instead of (n / 2) log2 n.
  for (std::uint32_t half = 1, step = 2; step <= size; half = step, step *= 2) {
    const double theta = static_cast<Extended>(angle) / step;
    const double s = std::sin(static_cast<Extended>(0.5) * theta);
    const double alpha = static_cast<Extended>(2) * s * s;  // 1 - cos(theta)
    const double beta = std::sin(static_cast<Extended>(theta));

    // Position 0: the factor is exactly (1, 0), so the rotated value is the
    // lower value itself.
    for (std::uint32_t j = 0; j < size; j += step) {
      Butterfly(re, im, j, j + half, re[j + half], im[j + half]);
    }

    double wr = 1;
    double wi = 0;
    for (std::uint32_t offset = 1; offset < half; ++offset) {
      // (wr, wi) *= cos(theta) + i sin(theta), both from the old values.
      const double t = static_cast<Extended>(alpha) * wr + static_cast<Extended>(beta) * wi;
      wi = static_cast<Extended>(wi) - (static_cast<Extended>(alpha) * wi - static_cast<Extended>(beta) * wr);
      wr = static_cast<Extended>(wr) - t;
      for (std::uint32_t j = offset; j < size; j += step) {
        const std::uint32_t jj = j + half;
        const double tr = static_cast<Extended>(wr) * re[jj] - static_cast<Extended>(wi) * im[jj];
        const double ti = static_cast<Extended>(wr) * im[jj] + static_cast<Extended>(wi) * re[jj];
        Butterfly(re, im, j, jj, tr, ti);
      }
    }
  }
}

// Round(|bin|) with halves to even for the first outCount bins.
void RoundedMagnitudes(std::uint16_t outCount, const double* re, const double* im, std::int32_t* magnitudes) {
  for (std::uint32_t i = 0; i < outCount; ++i) {
    const Extended power = static_cast<Extended>(re[i]) * re[i] + static_cast<Extended>(im[i]) * im[i];
    magnitudes[i] = static_cast<std::int32_t>(Round(std::sqrt(power)));
  }
}

}  // namespace

void FFTCore(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples, double angle,
             std::int32_t* magnitudes) {
  const auto re = std::make_unique_for_overwrite<double[]>(n);
  const auto im = std::make_unique_for_overwrite<double[]>(n);
  Transform(n, samples, angle, re.get(), im.get());
  RoundedMagnitudes(outCount, re.get(), im.get(), magnitudes);
}

void FFTMagnitudesAndBins(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples,
                          std::int32_t* magnitudes, double* re, double* im) {
  Transform(n, samples, FullCircle, re, im);
  RoundedMagnitudes(outCount, re, im, magnitudes);
}

void FFTMagnitudes(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples, std::int32_t* magnitudes) {
  FFTCore(n, outCount, samples, FullCircle, magnitudes);
}

}  // namespace tavri
