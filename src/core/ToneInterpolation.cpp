#include "core/ToneInterpolation.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {
namespace {

// The window's spectrum magnitudes (up to one common factor) in the bins
// left of, at and right of a tone lying `delta` bins right of the centre
// bin, in the long-transform limit. Each cosine term a_m of the window puts
// sinc lobes at +-m bins (weight a0 at 0, a_m / 2 at +-m; the alternating
// signs of the terms and of the shifted lobes cancel). At x = j - delta every
// sinc(x - m) is sin(pi delta) / (pi (x - m)) up to sign, so after dropping
// that factor each bin reads |sum over m of b_m (-1)^m / (x - m)|: no
// trigonometry, and exact ratios. At delta 0 the bins read the weights.
struct Neighbourhood {
  Extended left;
  Extended centre;
  Extended right;
};

Neighbourhood Lobes(std::span<const double> terms, Extended delta) {
  const auto weight = [terms](std::size_t m) -> Extended {
    if (m >= terms.size()) return 0;
    return m == 0 ? terms[0] : terms[m] / 2.0L;
  };
  if (delta == 0) return {weight(1), weight(0), weight(1)};
  const auto at = [terms, delta](int j) {
    const Extended x = j - delta;
    Extended sum = terms[0] / x;
    Extended sign = -1;
    for (std::size_t m = 1; m < terms.size(); ++m) {
      const auto shift = static_cast<Extended>(m);
      sum += sign * terms[m] / 2 * (1 / (x - shift) + 1 / (x + shift));
      sign = -sign;
    }
    return std::fabs(sum);
  };
  return {at(-1), at(0), at(1)};
}

// (right - left) / (left + centre + right) for a tone `delta` bins right of
// the centre bin; odd in delta and rising across -0.5..0.5.
Extended Balance(std::span<const double> terms, Extended delta) {
  const Neighbourhood n = Lobes(terms, delta);
  return (n.right - n.left) / (n.left + n.centre + n.right);
}

// larger neighbour / centre for a tone `delta` (0..0.5) bins towards that
// neighbour; rising from lobe(1) / lobe(0) to 1.
Extended NeighbourRatio(std::span<const double> terms, Extended delta) {
  const Neighbourhood n = Lobes(terms, delta);
  return n.right / n.centre;
}

// The x in low..high where the rising `shape` reaches `measured`, clamped to
// the ends; halving the interval 40 times pins it below 1e-12 bin.
template <typename Shape>
Extended Invert(Shape shape, Extended measured, Extended low, Extended high) {
  if (measured <= shape(low)) return low;
  if (measured >= shape(high)) return high;
  for (int i = 0; i < 40; ++i) {
    const Extended mid = (low + high) / 2;
    if (shape(mid) < measured) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return (low + high) / 2;
}

}  // namespace

double InterpolatePeak(std::span<const double> magnitudes, int k, WindowKind window) {
  const int size = static_cast<int>(magnitudes.size());
  if (k <= 0 || k >= size - 1) return k;
  const Extended left = magnitudes[static_cast<std::size_t>(k - 1)];
  const Extended centre = magnitudes[static_cast<std::size_t>(k)];
  const Extended right = magnitudes[static_cast<std::size_t>(k + 1)];
  if (left <= 0 || right <= 0) return k;
  const std::span<const double> terms = WindowTerms(window);

  if (window == WindowKind::FlatTop) {
    // The flat main lobe spreads a tone over five bins of nearly equal
    // level; both neighbours carry the offset, and using both halves the
    // noise's pull.
    const Extended measured = (right - left) / (left + centre + right);
    const auto shape = [terms](Extended delta) { return Balance(terms, delta); };
    return static_cast<double>(k + Invert(shape, measured, -0.5L, 0.5L));
  }
  // Narrower lobes: the farther neighbour falls towards a null (rectangular)
  // or low on the lobe's skirt and adds mostly noise, so the offset comes from
  // the larger neighbour alone (the ratio method of Jain and Grandke, made
  // exact for each window by inverting its lobe).
  if (left == right) return k;
  const Extended measured = std::max(left, right) / centre;
  const auto shape = [terms](Extended delta) { return NeighbourRatio(terms, delta); };
  const Extended delta = Invert(shape, measured, 0.0L, 0.5L);
  return static_cast<double>(right > left ? k + delta : k - delta);
}

}  // namespace tavri
