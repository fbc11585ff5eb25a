/*
 * Measures how far the measured tones sit from a centre-and-shift target and how long they have
 * stayed in tune. SetTarget and Lost clear the reading. Update recomputes the offset and shift
 * error, then starts the in-tune run or ends it once grace_ is exceeded. SecondsInTune measures
 * that run against the caller's clock.
 */
#include "measure/TuningMeter.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {

void TuningMeter::SetTarget(const TuningTarget& target) {
  target_ = target;
  // A new target makes the old reading and the in-tune run meaningless, so both are cleared.
  Lost();
}

void TuningMeter::Update(std::int64_t ms, double lowHz, double highHz) {
  const Extended low = std::min(lowHz, highHz);
  const Extended high = std::max(lowHz, highHz);
  const Extended half = static_cast<Extended>(target_.ShiftHz) / 2;
  offset_ = static_cast<double>((low + high) / 2 - target_.CentreHz);
  shiftError_ = static_cast<double>(high - low - target_.ShiftHz);
  const bool inTune =
      std::fabs(low - (target_.CentreHz - half)) <= InTuneHz && std::fabs(high - (target_.CentreHz + half)) <= InTuneHz;
  if (inTune) {
    outOfTune_ = 0;
    if (!inTuneSince_) inTuneSince_ = ms;
  } else if (inTuneSince_ && ++outOfTune_ > grace_) {
    inTuneSince_.reset();
    outOfTune_ = 0;
  }
}

void TuningMeter::Lost() {
  offset_.reset();
  shiftError_.reset();
  inTuneSince_.reset();
  outOfTune_ = 0;
}

double TuningMeter::SecondsInTune(std::int64_t nowMs) const {
  if (!inTuneSince_) return 0;
  return static_cast<double>(std::max<std::int64_t>(0, nowMs - *inTuneSince_)) / 1000;
}

}  // namespace tavri
