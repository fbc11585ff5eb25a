/*
 * Builds the measurement log's CSV text and writes it through a C stdio file. MeasurementLogRow
 * emits its fields in the same order as the Columns table that MeasurementLogHeader joins, so a
 * new column needs a Field call at the matching place. Each figure is written only under the
 * tracking it belongs to and is otherwise an empty field. LogFile holds at most one open file and
 * keeps the system's text for the last failure.
 */
#include "measure/MeasurementLog.h"

#include "measure/UncertainText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tavri {

namespace {

using Kind = MeasurementFigures::Kind;

// The columns; a figure with a standard uncertainty is followed by its
// "<name>_u" column.
constexpr const char* Columns[] = {
    "time_utc", "tracking",    "pitch_hz",      "pitch_hz_u",    "drift_hz_per_min",  "drift_hz_per_min_u",
    "mark_hz",  "mark_hz_u",   "space_hz",      "space_hz_u",    "centre_hz",         "centre_hz_u",
    "shift_hz", "shift_hz_u",  "mark_space_db", "speed_bd",      "speed_bd_u",        "snr_db",
    "snr_db_u", "offset_hz",   "offset_hz_u",   "in_tune_s",     "peak_dbfs",         "peak_dbfs_u",
    "rms_dbfs", "rms_dbfs_u",  "clips",         "clipping",      "noise_dbfs_per_hz", "noise_dbfs_per_hz_u",
    "thd_db",   "thd_percent", "thd_n_db",      "thd_n_percent", "sinad_db",          "clock_ppm",
};

// A field: ',' then the value with `decimals`, or nothing for none or a
// value that is not finite.
void Field(std::string& out, std::optional<double> value, int decimals) {
  // The comma comes before any check, so an empty field still keeps the row's column count.
  out += ',';
  if (!value || !std::isfinite(*value)) return;
  char text[48];
  // Fixed format ignores the locale; for example, 700.25 with 3 decimals gives "700.250".
  const auto end = std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed, decimals).ptr;
  out.append(text, end);
}

// A figure's field and its uncertainty's: the uncertainty only beside a
// value written.
void Field(std::string& out, std::optional<double> value, std::optional<double> sigma, int decimals) {
  Field(out, value, decimals);
  // The uncertainty's comma is always written, so a row without the value still has both columns.
  out += ',';
  if (value && std::isfinite(*value)) out += UncertaintyField(sigma, decimals);
}

const char* TrackingName(Kind kind) {
  if (kind == Kind::Fsk) return "FSK";
  if (kind == Kind::Cw) return "CW";
  return "none";
}

}  // namespace

std::string MeasurementLogHeader() {
  std::string out;
  for (const char* column : Columns) {
    if (!out.empty()) out += ',';
    out += column;
  }
  return out + '\n';
}

std::string MeasurementLogRow(const std::string& timeUtc, const MeasurementFigures& f) {
  // The centre is logged once the pair is valid; mark, space, shift and level difference also need
  // the pair resolved.
  const bool fsk = f.Tracking == Kind::Fsk && f.Fsk.Valid;
  const bool resolved = fsk && f.Fsk.Resolved;
  const bool cw = f.Tracking == Kind::Cw;
  // Turns a plain double into an optional that is empty unless the figure is shown.
  const auto when = [](bool shown, double value) { return shown ? std::optional<double>(value) : std::nullopt; };
  std::string out = timeUtc;
  out += ',';
  out += TrackingName(f.Tracking);
  const MeasurementFigures::Uncertainty& u = f.Sigma;
  Field(out, cw ? f.PitchHz : std::nullopt, u.PitchHz, 3);
  Field(out, cw ? f.DriftHzPerMinute : std::nullopt, u.DriftHzPerMinute, 3);
  Field(out, when(resolved, f.Fsk.MarkHz), u.MarkHz, 3);
  Field(out, when(resolved, f.Fsk.SpaceHz), u.SpaceHz, 3);
  Field(out, when(fsk, f.Fsk.CentreHz), u.CentreHz, 3);
  Field(out, when(resolved, f.Fsk.ShiftHz), u.ShiftHz, 3);
  Field(out, when(resolved, f.Fsk.LevelDifferenceDb), 2);
  // Keying speed is logged only for FSK, just as pitch and drift are logged only for CW.
  Field(out, f.Tracking == Kind::Fsk ? f.Baud : std::nullopt, u.Baud, 2);
  Field(out, f.SnrDb, u.SnrDb, 2);
  Field(out, f.OffsetHz, u.OffsetHz, 3);
  // Time in tune is written only when an offset to the target exists.
  Field(out, when(f.OffsetHz.has_value(), f.SecondsInTune), 1);
  Field(out, f.Levels.PeakDbfs, u.PeakDbfs, 2);
  Field(out, f.Levels.RmsDbfs, u.RmsDbfs, 2);
  // Clips and the clipping flag are never empty; the flag is written as 1 or 0.
  out += ',' + std::to_string(f.Levels.Clips);
  out += f.Levels.Clipping ? ",1" : ",0";
  Field(out, f.NoiseDbfsPerHz, u.NoiseDbfsPerHz, 2);
  const std::optional<DistortionFigures>& d = f.Distortion;
  Field(out, d ? std::optional(d->ThdDb) : std::nullopt, 2);
  Field(out, d ? std::optional(d->ThdPercent) : std::nullopt, 4);
  Field(out, d ? std::optional(d->ThdNDb) : std::nullopt, 2);
  Field(out, d ? std::optional(d->ThdNPercent) : std::nullopt, 4);
  Field(out, d ? std::optional(d->SinadDb) : std::nullopt, 2);
  // Always written, with 0 meaning the frequencies are uncorrected.
  Field(out, f.ClockPpm, 3);
  return out + '\n';
}

bool LogFile::Open(const std::string& path) {
  // Reopening closes any earlier file first, so only one is ever held.
  Close();
  // Cleared so that strerror reports this call's failure and not an older one.
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) error_ = std::strerror(errno);
  return file_ != nullptr;
}

bool LogFile::Write(const std::string& line) {
  if (file_ == nullptr) {
    error_ = "the log is not open";
    return false;
  }
  errno = 0;
  // Flushing each line hands it to the system at once, so rows already written survive a later
  // failure.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    // A short write need not set errno, hence the fixed text.
    error_ = errno != 0 ? std::strerror(errno) : "write failed";
    return false;
  }
  return true;
}

void LogFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  // Reset even when already null, so IsOpen turns false and a second Close does nothing.
  file_ = nullptr;
}

}  // namespace tavri
