#pragma once
// The signal-to-noise ratio of a steady or keyed tone (CW), or of an FSK
// pair, and the noise density at it, from a transform of the step's own: each buffer's last 512
// samples through a Blackman-Harris window, whatever length and window the
// display uses. The window's sidelobes lie 92 dB down, so neither the tone's
// leakage nor that of its image at minus its frequency reaches the noise
// beside it (the unwindowed transform leaks 1 / (pi d)^2 of a tone between
// bins d bins away, and at 48000 Hz its leakage and its image's interfere
// with a slowly turning phase), and the tone's bins within LobeReachBins
// of it hold all of its power: the window's noise bandwidth in bins times
// the tone's power as a centred tone would read (Parseval), so the ratio
// needs no correction for where the tone lies between bins.
//
// Each buffer gives the power L in the tone's lobe bins and the mean noise
// per bin beside the tone (NoiseNearTones: clear of the tone's lobe and
// keying sidebands, trimmed of spurs). A buffer whose lobe holds under
// KeyUpLobe times its share of the noise is key-up; one whose lobe holds a
// tone at least KeyDownOverNoise times the noise per bin and, once a mean
// is known, the key-down share of the mean (a tone keyed for part of a
// buffer reads weaker) is key-down. A buffer much louder than the mean
// (LouderRestart) starts the tone's mean afresh. A buffer the key went up
// or down in spreads the keying's sidebands over the bins beside the tone,
// so the noise is the mean of the key-up buffers' neighbourhoods, or of the
// key-down ones' until a few key-up buffers are in (a steady carrier has
// none). The means are exponential over KeyUpMemory smoothing times.
//
// The ratio in ReferenceBandwidthHz: (mean L - lobe bins * N) / N *
// HzPerBin / ReferenceBandwidthHz, N the noise per bin. Where a buffer's
// own noise is large against the tone (under about 15 dB per bin), the
// key-up and key-down tests cut the lower side of the full buffers' L and
// lift its mean; that shift, for a normal spread of L, is taken off first.
// Its standard
// uncertainty: the spread of the mean of L (at least what the noise gives:
// var L = 2 T N Kw + N^2 * the lobe bins' noise covariance, T the tone's
// share of L, Kw the window's fourth-power factor), that of the noise's mean
// (at least that of its independent bins: neighbouring bins of the window
// share part of their noise), and allowances for buffers keyed for most
// but not all of their length in the key-down mean (which grows as the
// key-down share is lowered to keep noisy buffers in) and for half the
// cuts' shift.
//
// An FSK pair (AddPair) keeps one of its tones on at all times, so its lobe
// runs from LobeReachBins below the lower tone's bin to LobeReachBins above
// the higher one's, every buffer holds the pair's whole power, and the
// noise is read beside that run, clear of both tones and of the bins
// between them (where the keying's sidebands lie), at least PairGapHz
// from them; the sidebands still found there are taken off (NoiseMean). No
// buffer is key-up and none is cut.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/LongSpectrum.h"
#include "measure/Resolution.h"
#include "measure/ToneNoise.h"
#include "measure/WeightedSpread.h"

namespace tavri {

class ToneSnr {
 public:
  static constexpr int Length = 512;
  static constexpr WindowKind Window = WindowKind::BlackmanHarris;
  // The tone's bins either side of the bin nearest it.
  static constexpr int LobeReachBins = 4;

  ToneSnr();
  ~ToneSnr();
  ToneSnr(const ToneSnr&) = delete;
  ToneSnr& operator=(const ToneSnr&) = delete;

  // Forgets every buffer and mean (the transform's samples too).
  void Reset();

  // One buffer of `count` samples at sampleRate Hz, the tone at toneHz (0:
  // none known; the buffer only fills the transform), means over
  // smoothingS seconds. A change of rate, or a tone more than a bin from
  // the one the means belong to, starts afresh.
  void Add(const std::int16_t* samples, int count, double sampleRate, double toneHz, double smoothingS);
  // The same for an FSK pair at lowHz and highHz (one of them 0: the other
  // alone). A change from a single tone, or of either tone by more than two
  // bins for PairMoveS, starts afresh (the buffers before are passed over).
  void AddPair(const std::int16_t* samples, int count, double sampleRate, double lowHz, double highHz,
               double smoothingS);

  // dB of the tone's key-down power (a pair's: its whole power) over the noise density at it, in
  // ReferenceBandwidthHz; none before a key-down buffer, without noise or
  // with no tone above it.
  std::optional<double> SnrDb() const;
  // Its standard uncertainty, dB.
  std::optional<double> SigmaDb() const;
  // The noise density at the tone, dBFS/Hz, and its standard uncertainty.
  std::optional<double> NoiseDbfsPerHz() const;
  std::optional<double> NoiseSigmaDb() const;

  Resolution Res() const { return resolution_; }

 private:
  void Restart();
  // Add and AddPair: the tones from lowHz to highHz, keyed or a pair.
  void Read(const std::int16_t* samples, int count, double sampleRate, double lowHz, double highHz, bool pair,
            double smoothingS);
  // The noise per bin: the key-up buffers' once KeyUpReadings are in, else
  // the key-down ones' (a steady carrier has no key-up buffer).
  const WeightedSpread& Noise() const;
  // The noise per bin at the tones: Noise()'s mean, less a pair's keying
  // sidebands left in it.
  double NoiseMean() const;
  // A pair's keying sidebands in this buffer's noise per bin beside the run
  // of bins first..last (read gap bins and more beyond it; the tones lie
  // `beyond` bins inside its ends): from the inner and the outer half of
  // the neighbourhood, for sidebands falling as a power of the distance
  // from the tones (the square near a pair, the fourth far from it).
  double SidebandPerBin(int first, int last, int gap, int beyond) const;
  // The noise's standard uncertainty relative to its mean.
  double NoiseRelative() const;
  // The standard deviation of one buffer's lobe power relative to the
  // key-down mean, from the means so far (0 before both are known).
  double LobeRelative() const;
  // How much the cuts that sort buffers into key-up and key-down lift the
  // key-down mean of the lobe power above the truth.
  double CutShift() const;
  // The share of the key-down mean a buffer needs to count.
  double KeyDownShare() const;

  std::unique_ptr<LongSpectrum> transform_;
  Resolution resolution_;
  double seen_ = 0;  // samples in the transform since the reset
  int lowBin_ = 0;   // the bins the means belong to; 0: none
  int highBin_ = 0;  // (a single tone: both its own)
  bool pair_ = false;
  int lobeBins_ = 2 * LobeReachBins + 1;  // bins in the lobe: the tones' and LobeReachBins either side
  WeightedSpread lobe_;                   // L of the key-down buffers
  WeightedSpread keyUpNoise_;             // noise per bin beside the tone: key-up buffers
  WeightedSpread keyDownNoise_;           // and key-down ones
  WeightedSpread sideband_;               // a pair's: its keying sidebands in the noise per bin
  int noiseBins_ = 0;                     // bins in each noise reading
  double sinceLobeS_ = 0;
  double sinceKeyUpS_ = 0;
  double sinceKeyDownS_ = 0;
  double movedS_ = 0;          // a pair's time read elsewhere than the means' bins
  std::vector<double> power_;  // the latest transform's power per bin
  std::vector<double> tones_;  // the lobe's bins as frequencies, kept out of the noise
  double newShare_ = 1;        // the share of each transform that is new
  double smoothingS_ = 1;
};

}  // namespace tavri
