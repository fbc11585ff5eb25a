#pragma once
// The measurement log: one CSV line per interval with the UTC time and every
// figure the view shows, independent of the locale ('.' decimals,
// std::to_chars). A figure the view shows as "-" is an empty field.
//
// Columns (MeasurementLogHeader): time_utc (ISO 8601, e.g.
// 2026-12-17T16:34:36Z), tracking (none, FSK or CW), then the figures in Hz,
// dB, dBFS, Bd and ppm as their names say; clock_ppm is the correction the
// frequencies carry (0: uncorrected). Each figure that can carry a standard
// uncertainty (the frequencies, drift, keying speed, SNR, offset, levels and
// noise density) is followed by a "<name>_u" column with it, in the
// figure's unit to two significant digits; empty where none is known or the
// figure is empty.

#include <cstdio>
#include <string>

#include "measure/MeasurementFigures.h"

namespace tavri {

// The column line, ending in '\n'.
std::string MeasurementLogHeader();

// One row for `figures` at `timeUtc`, ending in '\n'.
std::string MeasurementLogRow(const std::string& timeUtc, const MeasurementFigures& figures);

// A log file written a line at a time, each flushed to the system at once,
// so the lines written so far stay when a later one fails.
class LogFile {
 public:
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile() { Close(); }

  // Creates or replaces the file at `path` (the system's encoding); false,
  // with Error() set, when it cannot be opened.
  bool Open(const std::string& path);
  // Writes `line` and flushes it; false, with Error() set, when the line
  // cannot be written whole (a full disk, a lost device).
  bool Write(const std::string& line);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // The system's text for the last failure.
  const std::string& Error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace tavri
