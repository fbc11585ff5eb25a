#pragma once
// Signal-to-noise ratio of the tracked tones in the displayed magnitudes.
//
// Noise floor: the median magnitude of bins 2..length/2 (DC up to half the
// rate, without the two lowest bins the tracking clears), squared and divided
// by ln 2, which is the mean power per bin of Gaussian noise (its bin power
// is exponential, whose median is ln 2 times its mean). Averaging narrows the
// spread of the magnitudes, so the floor then reads up to 0.6 dB low.
// Signal: the power of each tracked peak bin and the bins of its main lobe
// (LobeHalfWidthBins either side: a tone between bins spreads over them),
// less the floor of those bins.
// The ratio is stated in a bandwidth of ReferenceBandwidthHz, the usual
// reference for voice and data channels: the floor per bin is scaled by the
// number of bins in that bandwidth. A window widens the noise bandwidth of a
// bin and the tone's lobe alike, so the ratio needs no window correction.
// A strong tone between bins leaks into every bin of the unwindowed
// transform, which lifts the floor: the ratio then reads low once the noise
// lies some 40 dB per bin under the tone.

#include <optional>
#include <span>

#include "core/AnalyserState.h"
#include "measure/Resolution.h"

namespace tavri {

constexpr double ReferenceBandwidthHz = 2500;

// dB of the tones whose peaks lie in peakBins (one for CW, two for FSK) over
// the noise in bandwidthHz. magnitudes: bins 0..length/2 of a spectrum of
// `resolution`. None when the floor is 0 or there is no signal above it.
std::optional<double> SignalToNoiseDb(std::span<const double> magnitudes, std::span<const int> peakBins,
                                      const Resolution& resolution, double bandwidthHz = ReferenceBandwidthHz);

// The same for the 512-point transform's magnitudes at sampleRate Hz.
std::optional<double> SignalToNoiseDb(const Bins& magnitudes, std::span<const int> peakBins, double sampleRate,
                                      double bandwidthHz = ReferenceBandwidthHz);

}  // namespace tavri
