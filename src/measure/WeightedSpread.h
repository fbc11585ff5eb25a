#pragma once
// The mean of a stream of readings, each with a weight, over an exponential
// memory, with the spread of the readings about it and the standard error
// of the mean that follows: the basis of the uncertainty the measurement
// states for a smoothed figure (readings of independent buffers).

namespace tavri {

class WeightedSpread {
 public:
  // Adds `value` with `weight` (> 0; e.g. the power of the buffer's tone),
  // after older readings have been scaled by `keep` (0..1: exp(-buffer time
  // / time constant); 1 keeps every reading alike).
  void Add(double value, double weight, double keep);
  void Reset() { *this = WeightedSpread{}; }

  bool Empty() const { return sumW_ <= 0; }
  // The weighted mean; 0 when empty.
  double Mean() const { return sumW_ > 0 ? mean_ : 0; }
  // The weighted standard deviation of the readings about the mean (the
  // population form); 0 with fewer than two readings.
  double Spread() const;
  // The effective number of readings, (sum w)^2 / sum w^2: equal weights
  // give the count; an exponential memory of time constant T over buffers of
  // t seconds gives about 2T/t once full.
  double EffectiveCount() const { return sumW2_ > 0 ? sumW_ * sumW_ / sumW2_ : 0; }
  // Spread / sqrt(EffectiveCount - 1): the standard error of the mean,
  // unbiased for equal weights; empty (0) with fewer than two effective
  // readings.
  double StandardError() const;

 private:
  double sumW_ = 0;
  double sumW2_ = 0;
  double mean_ = 0;
  double m2_ = 0;  // weighted sum of squared deviations
};

}  // namespace tavri
