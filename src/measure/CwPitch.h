#pragma once
// The pitch of a keyed (CW) tone and its power while the key is down, from
// the buffers in which the key is down, with their standard uncertainties.
//
// Each transformed buffer gives one estimate of the tone near the cursor
// (RefinePeak on the latest transform's complex bins). A buffer counts as
// key-down when its tone, corrected to a tone centred on a bin, holds at
// least KeyDownOverNoise times the noise per bin and KeyDownShare of the
// mean power of the key-down buffers so far: a buffer the key was up for
// part of carries a weaker tone and, in the unwindowed transform, a
// frequency pulled off by the keying's edge. A buffer much louder than the
// mean (LouderRestart) starts the means afresh (the first full buffer after
// a partial one, a new signal). Key-down frequencies further than
// OutlierSigmas standard deviations from the mean are left out; after
// OutlierRun of them in a row the tone has moved and the means start at the
// new one.
//
// Both means are exponential over the smoothing time (WeightedSpread), the
// pitch weighted by the buffers' power. The pitch's uncertainty is the
// larger of the readings' standard error and the Cramer-Rao bound of the
// window and length at the measured ratio (per buffer, over the independent
// buffers), with a small allowance for the interpolation's bias. Transforms
// longer than a buffer overlap, so only count / length of each is new: the
// counts of readings are scaled by that share.
//
// The noise at the tone: a keyed tone's sidebands (its keying's spectrum)
// stand over the noise in the bins beside it, so the noise is read in the
// tone's own bins (its main lobe) while the key is up: a buffer whose bin
// near the cursor, and whose tone bins on average, hold under
// KeyUpOverNoise times the noise is key-up, judged at first by the
// neighbourhood's noise and once KeyUpBins key-up bins are in by their own
// (the neighbourhood's holds the sidebands, and a buffer the key went down
// in its last milliseconds would pass). Until then (a steady carrier has no
// key-up buffer) the neighbourhood's noise stands. The test cuts the
// noise's own highest values now and then, so the noise may read a few
// tenths of a decibel low; the ratio's allowance covers that.

#include <complex>
#include <optional>
#include <span>

#include "measure/Resolution.h"
#include "measure/ToneEstimate.h"
#include "measure/ToneNoise.h"
#include "measure/WeightedSpread.h"

namespace tavri {

constexpr double KeyDownOverNoise = 10;
constexpr double KeyDownShare = 0.7;
// The power counts only buffers with at least this share of the mean: the
// key down throughout (a share f of the buffer keyed gives about f^2 of
// the power).
constexpr double PowerShare = 0.85;
constexpr double LouderRestart = 2;
constexpr double OutlierSigmas = 4;
constexpr int OutlierRun = 3;
// Key-down readings (effective count) before the pitch is shown.
constexpr double SettledReadings = 3;
constexpr double KeyUpOverNoise = 4;
constexpr double KeyUpBins = 20;
// The memory of the key-up noise and of the key-down power, in smoothing
// times: the key is up, or down for a whole buffer, only a few buffers at a
// time (at 8000 Hz and 20 WpM only within a dash), and both change slowly.
constexpr double KeyUpMemory = 4;
// With no key-down buffer for this long (and at least three smoothing
// times) the tone is gone, seconds.
constexpr double ToneGoneS = 5;

class CwPitch {
 public:
  struct Reading {
    bool KeyDown = false;    // the buffer was taken for the pitch
    double Hz = 0;           // its estimate, when KeyDown
    bool Restarted = false;  // the means started afresh at this buffer (a new or moved tone)
  };

  void Reset();

  // One transformed buffer of `seconds` of signal: `estimate` of the tone
  // in `bins` (bins 0..length/2 of the transform), the noise per bin at the
  // tone (0: unknown), the smoothing time and the share of the transform
  // that is new (count / length, at most 1).
  Reading Add(const ToneEstimate& estimate, std::span<const std::complex<double>> bins, double noisePerBin,
              double seconds, double smoothingS, double newShare, const Resolution& resolution);
  // A buffer with no transform or no tone near the cursor.
  void Missed(double seconds);

  // The pitch once SettledReadings key-down readings are in; none before
  // (Settling) or with no tone (NoTone).
  std::optional<double> Hz() const;
  std::optional<double> SigmaHz() const;
  // The tone's mean key-down power as if centred on a bin, noise removed
  // (the bins' units); 0 before the first key-down buffer.
  double OnBinPower() const { return power_.Mean(); }
  // The standard uncertainty of OnBinPower relative to it.
  double RelativePowerSigma() const;
  // The noise per bin at the tone: that of the key-up buffers once
  // KeyUpBins of their bins are in, `around` (the neighbourhood's) before.
  LocalNoise Noise(const LocalNoise& around) const;
  bool Settling() const;  // a tone is being read but not yet long enough
  bool Gone() const;      // no tone read for ToneGoneS

 private:
  void Restart();
  // Whether the buffer is key-up; if so its tone bins go into the noise.
  bool KeyUp(const ToneEstimate& estimate, std::span<const std::complex<double>> bins, double noisePerBin);

  WeightedSpread pitch_;
  WeightedSpread power_;
  WeightedSpread keyUpNoise_;  // mean power per bin of the tone's bins, key up
  int keyUpBins_ = 1;          // bins in each of its readings
  double sinceNoiseS_ = 0;
  double sincePitchS_ = 0;  // time since the last reading went into the pitch
  double sincePowerS_ = 0;
  int outliers_ = 0;        // in a row
  double noisePerBin_ = 0;  // at the last reading
  double newShare_ = 1;
  double smoothingS_ = 1;
  Resolution resolution_;
};

}  // namespace tavri
