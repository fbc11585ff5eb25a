#pragma once
// Display mode and tracking codes: what SpecData.Mode and SpecData.TrackMode
// hold and what the configuration file stores.

#include <cstdint>

namespace tavri {

constexpr std::int16_t ModeSpectrum = 1000;
constexpr std::int16_t ModeWaveform = 2000;
constexpr std::int16_t ModeSonagraph = 3000;

constexpr std::int16_t TrackNone = 0;
constexpr std::int16_t TrackFSK = 4000;
constexpr std::int16_t TrackCW = 5000;

// Which of the three mode buttons is down. The buttons, not SpecData.Mode,
// decide processing, drawing and read-outs; None happens only if no button
// of the group is down.
enum class ShownMode { None, Spectrum, Waveform, Sonagraph };

}  // namespace tavri
