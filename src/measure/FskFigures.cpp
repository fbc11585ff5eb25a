/*
 * Turns two tone estimates into mark, space, centre, shift and level figures, keeping only the
 * stronger tone's frequency when the two lie too close to separate. The keyed overloads rerun the
 * same figures on the keying estimator's tones once both match the spectrum's within a bin.
 * ToneAverager holds the last Capacity estimates in a ring and averages their frequencies weighted
 * by squared amplitude.
 */
#include "measure/FskFigures.h"

#include <cmath>
#include <utility>

#include "core/Numeric.h"

namespace tavri {

FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, const Resolution& resolution) {
  FskFigures f;
  if (!a.Valid || !b.Valid) return f;
  f.Valid = true;
  // The gap is taken in Extended. An unresolved pair stays Valid but not Resolved.
  if (std::fabs(static_cast<Extended>(b.Hz) - a.Hz) < LobeHz(resolution, ResolvableBins)) {
    f.CentreHz = a.Amplitude >= b.Amplitude ? a.Hz : b.Hz;
    return f;
  }
  const auto& [mark, space] = a.Hz < b.Hz ? std::pair(a, b) : std::pair(b, a);
  f.Resolved = true;
  f.MarkHz = mark.Hz;
  f.SpaceHz = space.Hz;
  f.CentreHz = (static_cast<Extended>(mark.Hz) + space.Hz) / 2;
  f.ShiftHz = static_cast<Extended>(space.Hz) - mark.Hz;
  // Skipped at zero amplitude, where the log would diverge, so the level stays 0. Amplitudes 2 and
  // 1 give about 6.02 dB.
  if (mark.Amplitude > 0 && space.Amplitude > 0) {
    f.LevelDifferenceDb = 20 * std::log10(static_cast<Extended>(mark.Amplitude) / space.Amplitude);
  }
  return f;
}

FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, double sampleRate) {
  return MakeFskFigures(a, b, DefaultResolution(sampleRate));
}

FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, const Resolution& resolution,
                          const std::optional<KeyedTones>& keyed) {
  const FskFigures spectrum = MakeFskFigures(a, b, resolution);
  if (!spectrum.Resolved || !keyed) return spectrum;
  const auto& [low, high] =
      keyed->Mark.Hz < keyed->Space.Hz ? std::pair(keyed->Mark, keyed->Space) : std::pair(keyed->Space, keyed->Mark);
  const double binHz = LobeHz(resolution, 1);
  if (std::fabs(low.Hz - spectrum.MarkHz) > binHz || std::fabs(high.Hz - spectrum.SpaceHz) > binHz) return spectrum;
  return MakeFskFigures(low, high, resolution);
}

FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, double sampleRate,
                          const std::optional<KeyedTones>& keyed) {
  return MakeFskFigures(a, b, DefaultResolution(sampleRate), keyed);
}

void ToneAverager::Add(const ToneEstimate& estimate, const Resolution& resolution) {
  if (!estimate.Valid) return;
  const ToneEstimate mean = Mean();
  // A far estimate clears the ring before it is stored, so it becomes the sole entry.
  if (mean.Valid && std::fabs(estimate.Hz - mean.Hz) > LobeHz(resolution, 2)) Reset();
  ring_[next_] = estimate;
  next_ = (next_ + 1) % Capacity;
  if (count_ < Capacity) ++count_;
}

ToneEstimate ToneAverager::Mean() const {
  ToneEstimate mean;
  Extended weights = 0;
  Extended weighted = 0;
  for (int i = 0; i < count_; ++i) {
    const Extended power = static_cast<Extended>(ring_[i].Amplitude) * ring_[i].Amplitude;
    weights += power;
    weighted += power * ring_[i].Hz;
  }
  if (count_ == 0 || weights <= 0) return mean;
  mean.Valid = true;
  mean.Hz = weighted / weights;
  mean.Amplitude = std::sqrt(weights / count_);
  // The slot just written, one behind next_, supplies the bin.
  mean.Bin = ring_[(next_ + Capacity - 1) % Capacity].Bin;
  return mean;
}

}  // namespace tavri
