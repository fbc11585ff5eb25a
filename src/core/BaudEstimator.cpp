#include "core/BaudEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavri {

namespace {

constexpr double Hysteresis = 0.3;      // contrast needed to change state
constexpr double MinContrast = 0.55;    // mean |contrast| of a keyed signal (noise: 0.5 or less)
constexpr double ClusterShare = 0.15;   // share of intervals one bit long, at least
constexpr int MinIntervals = 12;
constexpr double Tolerance = 0.2;       // bits, around a whole multiple (refining)
constexpr double GridTolerance = 0.1;   // bits, around a half multiple (judging)
constexpr double MinFit = 0.75;         // share of intervals on the half-bit grid (noise: about 0.4)
constexpr double ContrastSeconds = 1.0; // time constant of the mean contrast
constexpr int MaxMultiple = 8;          // longer intervals (idle) are not judged

}  // namespace

void BaudEstimator::Tune(double markHz, double spaceHz, double sampleRate) {
  *this = BaudEstimator();
  const double shift = std::fabs(spaceHz - markHz);
  if (shift < 10 || sampleRate <= 0) return;
  sampleRate_ = sampleRate;
  contrastWeight_ = 1 / (ContrastSeconds * sampleRate);
  length_ = std::clamp(static_cast<int>(std::lround(sampleRate / shift)), 4, 4096);
  for (auto* f : {&mark_, &space_}) {
    const double hz = f == &mark_ ? markHz : spaceHz;
    const double w = 2 * std::numbers::pi * hz / sampleRate;
    f->step = {std::cos(w), -std::sin(w)};
    f->ring.assign(length_, {0, 0});
  }
}

void BaudEstimator::Process(const std::int16_t* samples, int count) {
  if (length_ == 0) return;
  for (int i = 0; i < count; ++i, ++sample_) {
    const double x = samples[i];
    for (auto* f : {&mark_, &space_}) {
      const std::complex<double> mixed = x * f->rotor;
      f->sum += mixed - f->ring[position_];
      f->ring[position_] = mixed;
      f->rotor *= f->step;
    }
    if (++position_ == length_) {
      // Once per ring: renormalise the rotors and form the sums afresh, so
      // that rounding cannot accumulate.
      position_ = 0;
      for (auto* f : {&mark_, &space_}) {
        f->rotor /= std::abs(f->rotor);
        f->sum = {0, 0};
        for (const auto& v : f->ring) f->sum += v;
      }
    }
    const double m = std::norm(mark_.sum);
    const double s = std::norm(space_.sum);
    const double contrast = m + s > 0 ? (m - s) / (m + s) : 0;
    meanContrast_ += (std::fabs(contrast) - meanContrast_) * contrastWeight_;

    const double t = static_cast<double>(sample_);
    if ((contrast >= 0) != (lastContrast_ >= 0) && contrast != lastContrast_) {
      lastCrossing_ = t - contrast / (contrast - lastContrast_);
    }
    lastContrast_ = contrast;
    const int wanted = contrast > Hysteresis ? 1 : contrast < -Hysteresis ? -1 : state_;
    if (wanted != state_) {
      if (state_ != 0 && lastCrossing_ >= 0) {
        if (lastTransition_ >= 0) AddInterval(lastCrossing_ - lastTransition_);
        lastTransition_ = lastCrossing_;
      } else {
        lastTransition_ = -1;
      }
      state_ = wanted;
    }
  }
}

void BaudEstimator::AddInterval(double samples) {
  intervals_[intervalNext_] = samples;
  intervalNext_ = (intervalNext_ + 1) % IntervalCapacity;
  if (intervalCount_ < IntervalCapacity) ++intervalCount_;
}

std::optional<double> BaudEstimator::Baud() const {
  if (intervalCount_ < MinIntervals || meanContrast_ < MinContrast) return std::nullopt;

  std::vector<double> sorted(intervals_.begin(), intervals_.begin() + intervalCount_);
  std::sort(sorted.begin(), sorted.end());
  const auto minCluster = static_cast<std::size_t>(std::max(3.0, ClusterShare * intervalCount_));

  // The shortest interval length shared (within +-Tolerance) by enough others.
  double bit = 0;
  for (const double candidate : sorted) {
    const auto low = std::lower_bound(sorted.begin(), sorted.end(), candidate * (1 - Tolerance));
    const auto high = std::upper_bound(sorted.begin(), sorted.end(), candidate * (1 + Tolerance));
    if (static_cast<std::size_t>(high - low) >= minCluster) {
      double sum = 0;
      for (auto it = low; it != high; ++it) sum += *it;
      bit = sum / static_cast<double>(high - low);
      break;
    }
  }
  if (bit <= 0) return std::nullopt;

  // Refine with every interval near a whole multiple, and check that the
  // intervals keep to the half-bit grid.
  double total = 0;
  double bits = 0;
  int judged = 0;
  int onGrid = 0;
  for (const double interval : sorted) {
    const double ratio = interval / bit;
    if (ratio > MaxMultiple + 0.5) break;
    ++judged;
    const double whole = std::round(ratio);
    const double half = std::round(2 * ratio) / 2;
    if (std::fabs(ratio - half) <= GridTolerance) ++onGrid;
    if (whole >= 1 && std::fabs(ratio - whole) <= Tolerance) {
      total += interval;
      bits += whole;
    }
  }
  if (judged < MinIntervals || onGrid < MinFit * judged || bits <= 0) return std::nullopt;
  return sampleRate_ * bits / total;
}

}  // namespace tavri
