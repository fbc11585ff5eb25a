/*
 * Keeps a running weighted mean and sum of squared deviations. Before each reading, every
 * accumulated weight is decayed by keep so that older readings fade. Spread and StandardError are
 * derived from these sums and the effective count.
 */
#include "measure/WeightedSpread.h"

#include <cmath>

namespace tavri {

// West's weighted form of Welford's update, with the old weights decayed
// first.
void WeightedSpread::Add(double value, double weight, double keep) {
  // A weight that is zero, negative or NaN, or a non-finite value, is ignored and leaves all sums
  // unchanged.
  if (!(weight > 0) || !std::isfinite(value)) return;
  sumW_ *= keep;
  sumW2_ *= keep * keep;
  m2_ *= keep;
  const long double total = static_cast<long double>(sumW_) + weight;
  const long double delta = static_cast<long double>(value) - mean_;
  const long double shift = delta * weight / total;
  mean_ = static_cast<double>(mean_ + shift);
  m2_ = static_cast<double>(m2_ + sumW_ * delta * shift);
  sumW_ = static_cast<double>(total);
  sumW2_ += weight * weight;
}

double WeightedSpread::Spread() const {
  return sumW_ > 0 && m2_ > 0 ? std::sqrt(m2_ / sumW_) : 0;
}

double WeightedSpread::StandardError() const {
  const double n = EffectiveCount();
  return n > 1 ? Spread() / std::sqrt(n - 1) : 0;
}

}  // namespace tavri
