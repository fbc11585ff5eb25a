#include "measure/BaudEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/AnalyserState.h"
#include "core/Numeric.h"
#include "measure/WeightedSpread.h"

namespace tavri {

namespace {

constexpr double Hysteresis = 0.3;     // contrast needed to change state
constexpr double MinContrast = 0.55;   // mean |contrast| of a keyed signal (noise: 0.5 or less)
constexpr double ClusterShare = 0.15;  // share of intervals one bit long, at least
constexpr int MinIntervals = 12;
constexpr double Tolerance = 0.2;        // bits, around a whole multiple (refining)
constexpr double GridTolerance = 0.1;    // bits, around a half multiple (judging)
constexpr double MinFit = 0.75;          // share of intervals on the half-bit grid (noise: about 0.4)
constexpr double ContrastSeconds = 1.0;  // time constant of the mean contrast
constexpr int MaxMultiple = 8;           // longer intervals (idle) are not judged
constexpr int RefreshSamples = 8192;     // the recursive filters are formed exactly this often
constexpr int MinSteady = 4;             // samples of a steady run, at least
// A wide shift's filters span a whole number of its periods, as many as fit
// in the period of this shift: each tone still falls on a null of the other
// filter, and the longer filters let in less noise (an 850 Hz pair's five
// times less than filters of one period).
constexpr double LongFilterShiftHz = 170;

// Advances F(n-1) to F(n): F(n) = e^(i w) F(n-1) + x(n) - e^(i w L) x(n-L).
inline void Slide(double& re, double& im, double stepRe, double stepIm, double tailRe, double tailIm, double x,
                  double leaving) {
  const double r = stepRe * re - stepIm * im + x - tailRe * leaving;
  const double i = stepRe * im + stepIm * re - tailIm * leaving;
  re = r;
  im = i;
}

}  // namespace

void BaudEstimator::Tune(double markHz, double spaceHz, double sampleRate) {
  *this = BaudEstimator();
  const double shift = std::fabs(spaceHz - markHz);
  if (shift < 10 || sampleRate <= 0) return;
  sampleRate_ = sampleRate;
  contrastWeight_ = 1 / (ContrastSeconds * sampleRate);
  const double periods = std::max(1.0, std::floor(shift / LongFilterShiftHz));
  length_ = std::clamp(static_cast<int>(std::lround(periods * sampleRate / shift)), 4, 4096);
  for (auto* f : {&mark_, &space_}) {
    const Extended w = 2 * std::numbers::pi_v<Extended> * (f == &mark_ ? markHz : spaceHz) / sampleRate;
    f->stepRe = static_cast<double>(std::cos(w));
    f->stepIm = static_cast<double>(std::sin(w));
    f->tailRe = static_cast<double>(std::cos(w * length_));
    f->tailIm = static_cast<double>(std::sin(w * length_));
    f->weights.resize(length_);
    for (int j = 0; j < length_; ++j) {
      f->weights[j] = {static_cast<double>(std::cos(w * j)), static_cast<double>(std::sin(w * j))};
    }
  }
  ring_.assign(length_, 0);
  untilRefresh_ = RefreshSamples;
  std::size_t history = 64;
  while (history < 2 * static_cast<std::size_t>(length_) + 64) history *= 2;
  history_.assign(history, {});
}

void BaudEstimator::Retune(double markHz, double spaceHz) {
  const auto intervals = intervals_;
  const int count = intervalCount_, next = intervalNext_;
  const double contrast = meanContrast_;
  const std::int64_t processed = sample_;
  Tune(markHz, spaceHz, sampleRate_);
  intervals_ = intervals;
  intervalCount_ = count;
  intervalNext_ = next;
  meanContrast_ = contrast;
  sample_ = processed;
}

void BaudEstimator::Refresh() {
  untilRefresh_ = RefreshSamples;
  for (auto* f : {&mark_, &space_}) {
    std::complex<double> sum{};
    int at = position_;
    for (int j = 0; j < length_; ++j) {
      at = at == 0 ? length_ - 1 : at - 1;  // x(n - j)
      sum += static_cast<double>(ring_[at]) * f->weights[j];
    }
    f->re = sum.real();
    f->im = sum.imag();
  }
}

void BaudEstimator::Process(const std::int16_t* samples, int count) {
  if (length_ == 0) return;
  const auto mask = static_cast<std::int64_t>(history_.size() - 1);
  const double steadyOffset = SteadyOffset();
  for (int i = 0; i < count; ++i, ++sample_) {
    const double x = samples[i];
    const double leaving = ring_[position_];
    ring_[position_] = samples[i];
    if (++position_ == length_) position_ = 0;
    const double markRe = mark_.re, markIm = mark_.im, spaceRe = space_.re, spaceIm = space_.im;
    Slide(mark_.re, mark_.im, mark_.stepRe, mark_.stepIm, mark_.tailRe, mark_.tailIm, x, leaving);
    Slide(space_.re, space_.im, space_.stepRe, space_.stepIm, space_.tailRe, space_.tailIm, x, leaving);
    if (--untilRefresh_ == 0) Refresh();

    const double m = mark_.re * mark_.re + mark_.im * mark_.im;
    const double s = space_.re * space_.re + space_.im * space_.im;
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
        EndRun(state_, lastCrossing_);
        runStart_ = std::max(sample_, static_cast<std::int64_t>(std::ceil(lastCrossing_ + steadyOffset)));
      } else {
        lastTransition_ = -1;
        runStart_ = sample_ + length_;  // the tone's start is unknown: a whole window later
      }
      state_ = wanted;
      sums_ = {};
      startSeen_ = 0;
    }

    // The current tone's Re F(n) conj F(n-1) and |F(n)|^2.
    if (state_ > 0) {
      sums_.lag += mark_.re * markRe + mark_.im * markIm;
      sums_.power += m;
    } else if (state_ < 0) {
      sums_.lag += space_.re * spaceRe + space_.im * spaceIm;
      sums_.power += s;
    }
    history_[sample_ & mask] = sums_;
    if (startSeen_ == 1) {
      lagAfterStart_ = sums_.lag - atStart_.lag;
      startSeen_ = 2;
    } else if (sample_ == runStart_) {
      atStart_ = sums_;
      startSeen_ = 1;
    }
  }
}

// Closes the run of `state` whose keying ended at the contrast crossing
// `crossing`: its steady part ends where the window last lay wholly inside.
void BaudEstimator::EndRun(int state, double crossing) {
  if (startSeen_ < 2) return;
  const double steadyOffset = SteadyOffset();
  const auto end = static_cast<std::int64_t>(std::floor(crossing - steadyOffset));
  const auto history = static_cast<std::int64_t>(history_.size());
  if (end - runStart_ < MinSteady || sample_ - end >= history) return;
  const Sums& atEnd = history_[end & (history - 1)];
  const Sums& beforeEnd = history_[(end - 1) & (history - 1)];
  // Sums over n = s+1..e-1 of Re F(n) conj F(n-1) + Re F(n+1) conj F(n),
  // and of 2 |F(n)|^2.
  const double lastLag = atEnd.lag - beforeEnd.lag;
  const double lag = 2 * (atEnd.lag - atStart_.lag) - lastLag - lagAfterStart_;
  const double power = 2 * (beforeEnd.power - atStart_.power);
  (state > 0 ? markRuns_ : spaceRuns_).Add(lag, power, static_cast<double>(end - 1 - runStart_));
}

void BaudEstimator::RunSums::Add(double lag, double power, double length) {
  lags[next] = lag;
  powers[next] = power;
  lengths[next] = length;
  next = (next + 1) % RunCapacity;
  if (count < RunCapacity) ++count;
}

// The amplitude follows from the mean power |F|^2 = (L a / 2)^2 of a tone
// at the filter's centre.
ToneEstimate BaudEstimator::RunSums::Estimate(double sampleRate, int filterLength, double noisePower) const {
  ToneEstimate e;
  Extended lag = 0, power = 0, samples = 0;
  for (int k = 0; k < count; ++k) {
    lag += lags[k];
    power += powers[k];
    samples += lengths[k];
  }
  if (count == 0 || samples <= 0 || power <= 0) return e;
  // At most half the power goes as noise: an overstated noise must not
  // throw the tone about.
  const Extended toneOnly = power - 2 * static_cast<Extended>(noisePower) * samples;
  const Extended cosine = std::clamp(lag / (toneOnly > power / 2 ? toneOnly : power / 2), static_cast<Extended>(-1),
                                     static_cast<Extended>(1));
  e.Valid = true;
  e.Hz = static_cast<double>(std::acos(cosine) * sampleRate / (2 * std::numbers::pi_v<Extended>));
  e.Amplitude = static_cast<double>(2 * std::sqrt(power / (2 * samples)) / filterLength);
  e.Bin = static_cast<int>(Round(static_cast<Extended>(e.Hz) * BinCount / sampleRate));
  return e;
}

// Each run's frequency weighted by its power, as the sums weigh it.
double BaudEstimator::RunSums::SigmaHz(double sampleRate, double noisePower) const {
  WeightedSpread spread;
  for (int k = 0; k < count; ++k) {
    if (powers[k] <= 0) continue;
    const double toneOnly = std::max(powers[k] - 2 * noisePower * lengths[k], powers[k] / 2);
    const double cosine = std::clamp(lags[k] / toneOnly, -1.0, 1.0);
    spread.Add(std::acos(cosine) * sampleRate / (2 * std::numbers::pi), powers[k], 1);
  }
  return spread.StandardError();
}

std::optional<KeyedTones> BaudEstimator::Tones(double noisePower) const {
  if (markRuns_.count < MinRuns || spaceRuns_.count < MinRuns || !Baud()) return std::nullopt;
  KeyedTones tones{markRuns_.Estimate(sampleRate_, length_, noisePower),
                   spaceRuns_.Estimate(sampleRate_, length_, noisePower), markRuns_.SigmaHz(sampleRate_, noisePower),
                   spaceRuns_.SigmaHz(sampleRate_, noisePower)};
  if (!tones.Mark.Valid || !tones.Space.Valid) return std::nullopt;
  return tones;
}

void BaudEstimator::AddInterval(double samples) {
  intervals_[intervalNext_] = samples;
  intervalNext_ = (intervalNext_ + 1) % IntervalCapacity;
  if (intervalCount_ < IntervalCapacity) ++intervalCount_;
}
std::optional<double> BaudEstimator::Baud() const {
  const auto bit = Bit();
  if (!bit) return std::nullopt;
  return sampleRate_ / bit->samples;
}

// Baud = rate / bit, so its relative error is the bit's.
std::optional<double> BaudEstimator::BaudSigma() const {
  const auto bit = Bit();
  if (!bit) return std::nullopt;
  return sampleRate_ / bit->samples * bit->sigma / bit->samples;
}

std::optional<BaudEstimator::BitLength> BaudEstimator::Bit() const {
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
  WeightedSpread lengths;  // each interval's bit length, weighted by its bits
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
      lengths.Add(interval / whole, whole, 1);
    }
  }
  if (judged < MinIntervals || onGrid < MinFit * judged || bits <= 0) return std::nullopt;
  return BitLength{.samples = total / bits, .sigma = lengths.StandardError()};
}

}  // namespace tavri
