#pragma once
// The noise around a tone and the tone's signal-to-noise ratio, read from the
// measurement's own smoothed power spectrum (SmoothedSpectrum::Power: bins
// 0..length/2 in the 512-point transform's units, mean power per bin).
//
// Noise: the mean power per bin in a neighbourhood either side of the tones,
// NoiseGapHz (or the main lobe and two bins, whichever is wider) clear of
// each tone so that neither the tone's lobe nor its keying sidebands count,
// and NoiseSpanHz (or NoiseSpanBins, whichever is wider) wide. A smoothed
// bin is a mean over many transforms, so its median is not ln 2 times its
// mean as a single transform's is; the mean of the bins is unbiased at any
// smoothing. Bins above TrimOverMedian times the median (another tone, a
// spur) are left out; for a single transform's exponential spread that
// trims 0.8% of the noise. The density is therefore the one at the tone,
// not the whole band's: receiver audio whose noise ends at a filter edge
// reads right.
//
// The ratio in ReferenceBandwidthHz: a tone of amplitude A reads
// (A^2 / 2) / (density at the tone * ReferenceBandwidthHz). In the bins'
// units, a tone centred on a bin has power P_on in its peak bin and the
// noise N per bin, the noise of NoiseBandwidthBins(window) * HzPerBin Hz, so
// SNR = P_on / N * NoiseBandwidthBins * HzPerBin / ReferenceBandwidthHz.

#include <optional>
#include <span>

#include "measure/Resolution.h"
#include "measure/SignalToNoise.h"

namespace tavri {

constexpr double NoiseGapHz = 150;
constexpr double NoiseSpanHz = 400;
constexpr int NoiseSpanBins = 8;
constexpr double TrimOverMedian = 10;

struct LocalNoise {
  double PerBin = 0;  // mean noise power per bin; 0: no bin to judge by
  int Bins = 0;       // bins it is the mean of
  // The independent noise powers it is the mean of (0: Bins, each of one
  // transform); its relative standard uncertainty is 1 / sqrt(that).
  double Independent = 0;
  // The leakage's part that cannot be taken off, relative to PerBin: a
  // tone's leakage and its image's interfere with a phase that turns from
  // transform to transform, slowly when the tone lies near a half or whole
  // bin; the bound of that interference.
  double LeakageShare = 0;
};

// The noise near the tones at toneHz (one for CW, two for FSK; those of 0 Hz
// are left out) in `power`. Bins 0 and 1 and the DC lobe never count. No
// tone at all: every bin from 2 to length/2 (the whole band).
// exactTones: the frequencies are the tones' own (not a cursor's bin), so
// each tone's leakage into the neighbourhood (the window's response to it
// and to its image at minus its frequency, at its power read from its main
// lobe) is taken off first. An unwindowed transform's tone between bins
// leaks into every bin, 1 / (pi d)^2 of its power d bins away: at 48000 Hz
// a tone 34 dB over the noise per bin still stands 10 dB over it five bins
// away.
LocalNoise NoiseNearTones(std::span<const double> power, std::span<const double> toneHz, const Resolution& resolution,
                          bool exactTones = false);

// The summed power of the tones at toneHz in `power` less the noise: the
// bins within the main lobe and a bin of each (each bin once), over the
// noise in bandwidthHz. For a keyed FSK pair the smoothed bins hold the
// mark's and the space's shares, so their sum is the signal's power. None
// when there is no signal above the noise.
std::optional<double> TonesSnrDb(std::span<const double> power, std::span<const double> toneHz, double noisePerBin,
                                 const Resolution& resolution, double bandwidthHz = ReferenceBandwidthHz);

// The density in dBFS/Hz of `noisePerBin` (full scale: FullScaleMagnitude
// in a bin). None for no noise.
std::optional<double> NoiseDbfsPerHz(double noisePerBin, const Resolution& resolution);

// The standard uncertainty in dB of a mean over `bins` bins each averaged
// over `independent` independent transforms: the mean of
// bins * independent exponential powers, 4.34 / sqrt(that count) dB.
double NoiseMeanSigmaDb(int bins, double independent);

}  // namespace tavri
