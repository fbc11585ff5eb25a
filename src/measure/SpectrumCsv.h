#pragma once
// The averaged spectrum as CSV text, independent of the locale: decimal
// points are always '.', numbers are written by std::to_chars.
//
// Layout: one "name,value" line each for rate_hz, bandwidth_hz, averaging,
// spectrum_gain, waveform_gain, tracking (none, FSK or CW) and time; then the
// column line "frequency_hz,magnitude,db" and one row per bin from 0 (DC)
// to 256 (half the sample rate); bins 257..511 mirror these and are left
// out. magnitude is the value as the analyser holds it (Spectrum: the
// running average in spectrum mode, so bins 0 and 1 read as the display or
// the tracking left them); db is 20 log10(magnitude / FullScaleMagnitude),
// two decimals, and empty for a magnitude of 0 or less.

#include <string>

#include "core/AnalyserState.h"
#include "core/DbScale.h"  // FullScaleMagnitude

namespace tavri {

struct SpectrumCsvHeader {
  int SampleRate = 0;    // Hz
  int Bandwidth = 0;     // displayed bandwidth, Hz
  int Averaging = 0;     // buffers averaged (0 and 1: none)
  int SpectrumGain = 0;  // 1..100
  int WaveformGain = 0;  // 1..100
  int TrackMode = 0;     // TrackNone, TrackFSK or TrackCW
  std::string Time;      // the caller's timestamp, e.g. ISO 8601
};

std::string SpectrumCsv(const SpectrumCsvHeader& header, const Bins& spectrum);

}  // namespace tavri
