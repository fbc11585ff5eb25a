#pragma once
// Tuning meter: the offset of the measured tones from a target, and how long
// they have stayed within InTuneHz of it. The caller supplies the
// millisecond clock.
//
// The target is a centre and a shift: a CW tone is a centre with shift 0, an
// FSK signal its centre and shift (mark = centre - shift / 2). In tune means
// both tones within InTuneHz of their targets.

#include <cstdint>
#include <optional>

namespace tavri {

constexpr double InTuneHz = 2.0;

struct TuningTarget {
  double CentreHz = 0;
  double ShiftHz = 0;  // 0 for a single tone
};

class TuningMeter {
 public:
  void SetTarget(const TuningTarget& target);
  const TuningTarget& Target() const { return target_; }
  // How many out-of-tune updates in a row are forgiven before the time in
  // tune restarts (0, the default: none): a single outlying reading need
  // not restart it. The offset always follows the latest update.
  void SetGrace(int updates) { grace_ = updates; }

  // A measurement at ms: the lower and higher tone (the same value twice for
  // a single tone).
  void Update(std::int64_t ms, double lowHz, double highHz);
  // No measurement at ms (no signal): the reading and the time in tune end.
  void Lost();

  // The measured centre minus the target centre, Hz; none without a reading.
  std::optional<double> OffsetHz() const { return offset_; }
  // The measured shift minus the target shift, Hz.
  std::optional<double> ShiftErrorHz() const { return shiftError_; }
  bool InTune() const { return inTuneSince_.has_value(); }
  // Seconds since the tones came within InTuneHz (0 when they are not).
  double SecondsInTune(std::int64_t nowMs) const;

 private:
  TuningTarget target_;
  std::optional<double> offset_;
  std::optional<double> shiftError_;
  std::optional<std::int64_t> inTuneSince_;
  int grace_ = 0;
  int outOfTune_ = 0;  // out-of-tune updates in a row while in tune
};

}  // namespace tavri
