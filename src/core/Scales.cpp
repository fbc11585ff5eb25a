/*
 * Derives the display's frequency scale from the sample rate and bandwidth, and formats the axis
 * label as a frequency or a buffer length.
 */
#include "core/Scales.h"

#include "core/Numeric.h"

namespace tavri {

double BinStep(std::uint32_t halfRate, std::uint32_t bandwidth) {
  if (bandwidth == 0) return 2.0;  // bandwidth taken as halfRate
  // Pixels per bin: halfRate 22050 with bandwidth 11025 gives 4.
  const double step = static_cast<Extended>(halfRate) / (static_cast<Extended>(bandwidth) / 2);
  return step == 0 ? 1.0 : step;
}

void ApplyScales(AnalyserState& s) {
  s.HalfRate = static_cast<std::uint32_t>(Trunc(static_cast<Extended>(s.SampleRate) / 2));
  if (s.Bandwidth == 0) s.Bandwidth = s.HalfRate;
  s.HzPerBin = static_cast<double>(static_cast<Extended>(s.HalfRate) / 256);
  s.PixelsPerBin = static_cast<double>(static_cast<Extended>(s.SampleRate) / s.Bandwidth);
  // At 44100 Hz with full bandwidth: 512 / 2 * 86.13 gives 22050 Hz.
  s.MaxDisplayFreq = static_cast<double>(512 / static_cast<Extended>(s.PixelsPerBin) * s.HzPerBin);
}

std::string MaxAudioFreqText(const AnalyserState& s, bool waveformLabel) {
  if (!waveformLabel) return std::to_string(Trunc(s.MaxDisplayFreq));
  const auto bufferMs = static_cast<std::uint16_t>(Round(1 / static_cast<Extended>(s.HzPerBin) * 1000));
  return std::to_string(bufferMs);
}

}  // namespace tavri
