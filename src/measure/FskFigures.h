#pragma once
// FSK figures from the two tracked tones, and the smoothing of a tone's
// estimates over the last few buffers.

#include <array>
#include <optional>

#include "measure/BaudEstimator.h"
#include "measure/Resolution.h"
#include "measure/ToneEstimate.h"

namespace tavri {

struct FskFigures {
  bool Valid = false;            // both tones estimated
  bool Resolved = false;         // the tones lie at least ResolvableBins apart
  double MarkHz = 0;             // the lower tone
  double SpaceHz = 0;            // the higher tone
  double CentreHz = 0;           // (mark + space) / 2
  double ShiftHz = 0;            // space - mark
  double LevelDifferenceDb = 0;  // mark level over space level, dB (amplitude ratio)
};

// Two tones closer than this many bins of the transform are not told apart
// (at 48000 Hz a 170 Hz shift is 1.8 bins of the 512-point transform): the
// tracked peaks are then one tone and its flank. Counted in rectangular-window
// bins, scaled by the window's main lobe (LobeHz).
constexpr double ResolvableBins = 2.0;

// The figures of two tone estimates in either order from a spectrum of
// `resolution`. Not Valid when either is invalid; not Resolved when they lie
// under LobeHz(resolution, ResolvableBins) apart, and then only CentreHz (the
// stronger tone) is set.
FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, const Resolution& resolution);
// The same from the 512-point transform at sampleRate Hz.
FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, double sampleRate);

// The same, preferring the tones that the keying estimator measured over
// steady runs (BaudEstimator::Tones): the spectrum of a keyed pair pulls its
// peaks towards each other by several hertz. They are taken when the
// spectrum's pair is resolved and each keyed tone lies within a bin
// (LobeHz(resolution, 1)) of the spectrum's tone on its side; otherwise the
// spectrum's figures stand.
FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, const Resolution& resolution,
                          const std::optional<KeyedTones>& keyed);
FskFigures MakeFskFigures(const ToneEstimate& a, const ToneEstimate& b, double sampleRate,
                          const std::optional<KeyedTones>& keyed);

// A tone's estimates over the last Capacity buffers, averaged with their
// powers as weights: a keyed tone that is absent from a buffer adds little.
// An estimate more than two bins (LobeHz(resolution, 2)) from the current
// mean starts afresh (the signal was retuned or another peak was taken).
class ToneAverager {
 public:
  static constexpr int Capacity = 8;

  void Add(const ToneEstimate& estimate, const Resolution& resolution);
  // The same for the 512-point transform at sampleRate Hz.
  void Add(const ToneEstimate& estimate, double sampleRate) { Add(estimate, DefaultResolution(sampleRate)); }
  void Reset() {
    count_ = 0;
    next_ = 0;
  }
  // The power-weighted mean frequency and the root of the mean power as
  // amplitude; invalid when nothing was added since the last reset.
  ToneEstimate Mean() const;

 private:
  std::array<ToneEstimate, Capacity> ring_{};
  int count_ = 0;
  int next_ = 0;
};

}  // namespace tavri
