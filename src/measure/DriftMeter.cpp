#include "measure/DriftMeter.h"

#include "core/Numeric.h"

namespace tavri {

void DriftMeter::Add(std::int64_t ms, double hz) {
  readings_.push_back({ms, hz});
  while (readings_.front().ms < ms - windowMs_) readings_.pop_front();
}

std::optional<double> DriftMeter::HzPerMinute() const {
  if (readings_.size() < 2 || readings_.back().ms - readings_.front().ms < minimumSpanMs_) {
    return std::nullopt;
  }
  // Times relative to the first reading keep the sums well conditioned.
  const std::int64_t origin = readings_.front().ms;
  Extended st = 0, sf = 0, stt = 0, stf = 0;
  for (const auto& r : readings_) {
    const Extended t = r.ms - origin;
    st += t;
    sf += r.hz;
    stt += t * t;
    stf += t * r.hz;
  }
  const Extended n = readings_.size();
  const Extended denominator = n * stt - st * st;
  if (denominator <= 0) return std::nullopt;
  return static_cast<double>((n * stf - st * sf) / denominator * 60000);
}

}  // namespace tavri
