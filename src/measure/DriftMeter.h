#pragma once
// Drift of a tone in Hz per minute: the least-squares slope of its frequency
// over the last WindowMs milliseconds of readings. The caller supplies the
// millisecond clock, so the meter runs the same under test.

#include <cstdint>
#include <deque>
#include <optional>

namespace tavri {

class DriftMeter {
 public:
  explicit DriftMeter(std::int64_t windowMs = 30000, std::int64_t minimumSpanMs = 10000)
      : windowMs_(windowMs), minimumSpanMs_(minimumSpanMs) {}

  // One reading of the tone at time ms (non-decreasing); older readings
  // than the window are dropped.
  void Add(std::int64_t ms, double hz);
  void Reset() { readings_.clear(); }

  // Hz per minute, positive when the tone rises; none until the readings span
  // minimumSpanMs.
  std::optional<double> HzPerMinute() const;
  // The standard error of that slope from the readings' scatter about the
  // line, Hz per minute (readings taken as independent); none with it, or
  // with fewer than three readings.
  std::optional<double> SigmaHzPerMinute() const;

 private:
  struct Reading {
    std::int64_t ms;
    double hz;
  };
  struct Fit {
    double slope = 0;  // Hz per ms
    double sigma = 0;  // of the slope, Hz per ms
  };
  std::optional<Fit> Line() const;

  std::deque<Reading> readings_;
  std::int64_t windowMs_;
  std::int64_t minimumSpanMs_;
};

}  // namespace tavri
