/*
 * Keeps the last windowMs_ milliseconds of readings in a deque and refits a least-squares line of
 * frequency on time at each query. Pruning checks only the front, so times must arrive
 * non-decreasing.
 */
#include "measure/DriftMeter.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {

void DriftMeter::Add(std::int64_t ms, double hz) {
  // Pushing before pruning gives front() a reading to test. With a 30000 ms window, a reading at
  // 45000 drops those before 15000.
  readings_.push_back({ms, hz});
  while (readings_.front().ms < ms - windowMs_) readings_.pop_front();
}

std::optional<DriftMeter::Fit> DriftMeter::Line() const {
  if (readings_.size() < 2 || readings_.back().ms - readings_.front().ms < minimumSpanMs_) {
    return std::nullopt;
  }
  // Times and frequencies relative to the first reading keep the sums well
  // conditioned.
  const std::int64_t origin = readings_.front().ms;
  const Extended f0 = readings_.front().hz;
  Extended st = 0, sf = 0, stt = 0, stf = 0, sff = 0;
  for (const auto& r : readings_) {
    const Extended t = r.ms - origin;
    const Extended f = r.hz - f0;
    st += t;
    sf += f;
    stt += t * t;
    stf += t * f;
    sff += f * f;
  }
  const Extended n = readings_.size();
  const Extended sxx = stt - st * st / n;
  // Guards the division when rounding leaves no spread of times.
  if (sxx <= 0) return std::nullopt;
  const Extended sxy = stf - st * sf / n;
  const Extended slope = sxy / sxx;
  Fit fit{.slope = static_cast<double>(slope)};
  if (n > 2) {
    // Clamped at zero because rounding can drive the residual sum slightly negative.
    const Extended residuals = std::max<Extended>(0, sff - sf * sf / n - slope * sxy);
    fit.sigma = static_cast<double>(std::sqrt(residuals / (n - 2) / sxx));
  } else {
    fit.sigma = -1;
  }
  return fit;
}

std::optional<double> DriftMeter::HzPerMinute() const {
  const auto fit = Line();
  if (!fit) return std::nullopt;
  // There are 60000 ms per minute, so a slope of 0.0001 Hz/ms reads 6 Hz per minute.
  return fit->slope * 60000;
}

std::optional<double> DriftMeter::SigmaHzPerMinute() const {
  const auto fit = Line();
  if (!fit || fit->sigma < 0) return std::nullopt;
  return fit->sigma * 60000;
}

}  // namespace tavri
