/*
 * Builds the CSV in one string: the header lines, the optional length, window and level lines,
 * then one row per bin; the Bins overload copies the 512 magnitudes and calls the span version.
 */
#include "measure/SpectrumCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/Modes.h"
#include "core/Numeric.h"

namespace tavri {

namespace {

// Shortest text that reads back as the same double ("15.625", "4000").
void AppendNumber(std::string& out, double value) {
  char text[32];
  // ptr marks the end of the written text; no terminator is written, so only text..end is
  // appended.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void AppendFixed(std::string& out, double value, int decimals) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  out.append(text, end);
}

void AppendLine(std::string& out, const char* name, int value) {
  out += name;
  out += ',';
  // The int becomes a double, and the shortest form prints it without a point: 8000 as "8000".
  AppendNumber(out, value);
  out += '\n';
}

const char* TrackingName(int trackMode) {
  if (trackMode == TrackFSK) return "FSK";
  if (trackMode == TrackCW) return "CW";
  return "none";
}

}  // namespace

std::string SpectrumCsv(const SpectrumCsvHeader& header, std::span<const double> spectrum) {
  std::string out;
  // About 16 characters per row are reserved up front; 512 points reserve 8192.
  out.reserve(16 * static_cast<std::size_t>(header.Length));
  AppendLine(out, "rate_hz", header.SampleRate);
  AppendLine(out, "bandwidth_hz", header.Bandwidth);
  AppendLine(out, "averaging", header.Averaging);
  AppendLine(out, "spectrum_gain", header.SpectrumGain);
  AppendLine(out, "waveform_gain", header.WaveformGain);
  out += "tracking,";
  out += TrackingName(header.TrackMode);
  out += "\ntime,";
  out += header.Time;
  out += '\n';
  // The length and window lines appear only when either differs from 512-point rectangular, so
  // default files keep the shorter header.
  if (header.Length != BinCount || header.Window != WindowKind::Rectangular) {
    AppendLine(out, "length", header.Length);
    out += "window,";
    out += WindowName(header.Window);
    out += '\n';
  }
  if (header.Levels) {
    const auto level = [&out](const char* name, std::optional<double> db) {
      out += name;
      out += ',';
      // An infinite dB prints -inf, and a missing one leaves the field empty after the comma.
      if (db && std::isinf(*db)) {
        out += "-inf";
      } else if (db) {
        AppendFixed(out, *db, 2);
      }
      out += '\n';
    };
    level("peak_dbfs", header.Levels->PeakDbfs);
    level("rms_dbfs", header.Levels->RmsDbfs);
    out += "clips,";
    out += std::to_string(header.Levels->Clips);
    out += '\n';
  }
  out += "frequency_hz,magnitude,db\n";

  const Extended binHz = static_cast<Extended>(header.SampleRate) / header.Length;
  // Stops at length/2 or the span's last element, whichever is lower, so a short span is never
  // read past its end.
  const int last = std::min(header.Length / 2, static_cast<int>(spectrum.size()) - 1);
  for (int k = 0; k <= last; ++k) {
    AppendNumber(out, static_cast<double>(k * binHz));
    out += ',';
    AppendNumber(out, spectrum[k]);
    out += ',';
    // A zero or negative magnitude leaves the dB field empty, since its logarithm is not finite.
    if (spectrum[k] > 0) {
      AppendFixed(out, static_cast<double>(20 * std::log10(spectrum[k] / static_cast<Extended>(FullScaleMagnitude))),
                  2);
    }
    out += '\n';
  }
  return out;
}

std::string SpectrumCsv(const SpectrumCsvHeader& header, const Bins& spectrum) {
  std::array<double, BinCount> magnitudes{};
  std::copy(spectrum.begin(), spectrum.end(), magnitudes.begin());
  return SpectrumCsv(header, magnitudes);
}

}  // namespace tavri
