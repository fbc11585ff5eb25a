/*
 * Averages the power of each bin in place; a new length restarts the average, and Reset zeroes it
 * without resizing.
 */
#include "measure/SmoothedSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tavri {

void SmoothedSpectrum::Add(std::span<const std::complex<double>> bins, double seconds, double timeConstantS) {
  if (bins.size() != power_.size()) {
    Reset();
    power_.assign(bins.size(), 0.0);
    magnitudes_.assign(bins.size(), 0.0);
  }
  ++buffers_;
  const long double decay =
      timeConstantS > 0 ? 1.0L - std::exp(-static_cast<long double>(seconds) / timeConstantS) : 1.0L;
  // While 1/n exceeds the decay, the average is a plain mean: 0.1 s buffers with a 1 s constant
  // give a decay of about 0.095, so 1/n rules through n = 10.
  const double weight = static_cast<double>(std::max(decay, 1.0L / buffers_));
  for (std::size_t i = 0; i < bins.size(); ++i) {
    power_[i] += weight * (std::norm(bins[i]) - power_[i]);
    magnitudes_[i] = std::sqrt(power_[i]);
  }
}

void SmoothedSpectrum::Reset() {
  buffers_ = 0;
  std::fill(power_.begin(), power_.end(), 0.0);
  std::fill(magnitudes_.begin(), magnitudes_.end(), 0.0);
}

}  // namespace tavri
