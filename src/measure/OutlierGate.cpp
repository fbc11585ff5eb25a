/*
 * Rejects one departing reading, then accepts whatever reading follows it, and that reading
 * becomes the new reference.
 */
#include "measure/OutlierGate.h"

#include <algorithm>
#include <cmath>

namespace tavri {

bool OutlierGate::Pass(std::span<const double> values, double tolerance) {
  const std::size_t n = std::min(values.size(), Capacity);
  // A changed count departs, such as empty after two values; a NaN departs too, because the
  // negated comparison fails.
  bool departs = size_ > 0 && n != size_;
  for (std::size_t i = 0; i < n && !departs && size_ > 0; ++i) {
    departs = !(std::fabs(values[i] - accepted_[i]) <= tolerance);
  }
  if (departs && !heldBack_) {
    heldBack_ = true;
    ++rejected_;
    return false;
  }
  heldBack_ = false;
  std::copy_n(values.begin(), n, accepted_.begin());
  size_ = n;
  return true;
}

}  // namespace tavri
