#pragma once
// The averaged spectrum as CSV text, independent of the locale: decimal
// points are always '.', numbers are written by std::to_chars.
//
// Layout: one "name,value" line each for rate_hz, bandwidth_hz, averaging,
// spectrum_gain, waveform_gain, tracking (none, FSK or CW) and time; for a
// transform other than the 512-point rectangular one, "length,<points>" and
// "window,<WindowName>" follow; with input levels given, "peak_dbfs,<dB>",
// "rms_dbfs,<dB>" (two decimals, "-inf" for silence) and "clips,<count>"
// (InputLevels) follow those. Then the column line
// "frequency_hz,magnitude,db" and one row per bin from 0 (DC) to length/2
// (half the sample rate; 256 for 512 points) at k * rate / length Hz; the
// bins above mirror these and are left out. magnitude is the value as the
// analyser holds it (Spectrum: the running average in spectrum mode, so bins
// 0 and 1 read as the display or the tracking left them; a longer transform's
// averaged magnitudes in the 512-point units, with their fraction); db is
// 20 log10(magnitude / FullScaleMagnitude), two decimals, and empty for a
// magnitude of 0 or less.

#include <optional>
#include <span>
#include <string>

#include "core/AnalyserState.h"
#include "core/DbScale.h"  // FullScaleMagnitude
#include "core/WindowFunction.h"
#include "measure/InputLevels.h"

namespace tavri {

struct SpectrumCsvHeader {
  int SampleRate = 0;     // Hz
  int Bandwidth = 0;      // displayed bandwidth, Hz
  int Averaging = 0;      // buffers averaged (0 and 1: none)
  int SpectrumGain = 0;   // 1..100
  int WaveformGain = 0;   // 1..100
  int TrackMode = 0;      // TrackNone, TrackFSK or TrackCW
  std::string Time;       // the caller's timestamp, e.g. ISO 8601
  int Length = BinCount;  // transform length, a power of two
  WindowKind Window = WindowKind::Rectangular;
  std::optional<InputLevels> Levels = std::nullopt;  // the input's levels, if they are to be written
};

// magnitudes: bins 0..header.Length/2 (at least that many).
std::string SpectrumCsv(const SpectrumCsvHeader& header, std::span<const double> magnitudes);
// The 512-point transform's magnitudes (header.Length and Window as set).
std::string SpectrumCsv(const SpectrumCsvHeader& header, const Bins& spectrum);

}  // namespace tavri
