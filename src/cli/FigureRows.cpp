/*
 * Formats measurement figures as CSV lines or as JSON Lines objects. Figures builds the one
 * ordered list of named figures, each possibly absent, so the header and every row agree on the
 * column order. An absent figure becomes an empty CSV field or a JSON null, and every number is
 * written in fixed notation with three decimals.
 */
#include "cli/FigureRows.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace tavri {

namespace {

using Kind = MeasurementFigures::Kind;

// For example 1.23456 becomes "1.235"; a value whose fixed form does not fit in 64 characters
// makes to_chars fail and yields the empty text.
std::string Number(double value) {
  std::array<char, 64> text{};
  const auto [end, code] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 3);
  return code == std::errc{} ? std::string(text.data(), end) : std::string();
}

// JSON string: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // A quote is doubled inside the quoted field: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

using Figure = std::pair<const char*, std::optional<double>>;

std::vector<Figure> Figures(const MeasurementFigures& f) {
  // fsk() keeps a value only for a valid FSK track, and pair() also requires Resolved, so
  // centre_hz can be present while mark, space, shift and level difference are empty.
  auto fsk = [&f](double value) {
    return f.Tracking == Kind::Fsk && f.Fsk.Valid ? std::optional(value) : std::nullopt;
  };
  const bool resolved = f.Tracking == Kind::Fsk && f.Fsk.Valid && f.Fsk.Resolved;
  auto pair = [resolved](double value) { return resolved ? std::optional(value) : std::nullopt; };
  // The remaining figures are passed through as they stand, and seconds_in_tune is left out only
  // when nothing is tracked.
  return {{"mark_hz", pair(f.Fsk.MarkHz)},
          {"space_hz", pair(f.Fsk.SpaceHz)},
          {"shift_hz", pair(f.Fsk.ShiftHz)},
          {"centre_hz", fsk(f.Fsk.CentreHz)},
          {"level_difference_db", pair(f.Fsk.LevelDifferenceDb)},
          {"baud", f.Baud},
          {"pitch_hz", f.PitchHz},
          {"drift_hz_per_minute", f.DriftHzPerMinute},
          {"snr_db", f.SnrDb},
          {"offset_hz", f.OffsetHz},
          {"seconds_in_tune", f.Tracking == Kind::None ? std::nullopt : std::optional(f.SecondsInTune)}};
}

const char* TrackingName(Kind kind) {
  switch (kind) {
    case Kind::Fsk: return "fsk";
    case Kind::Cw: return "cw";
    case Kind::None: break;
  }
  return "none";
}

}  // namespace

std::string FigureHeader(RowFormat format) {
  // JSON Lines carries its names in each object, so there is no header line.
  if (format == RowFormat::Json) return {};
  std::string line = "file,time_s,tracking";
  // A default MeasurementFigures is used only for the names; its values are ignored.
  for (const auto& figure : Figures(MeasurementFigures{})) line += std::string(",") + figure.first;
  return line + "\n";
}

std::string FigureRow(RowFormat format, const std::string& file, double seconds, const MeasurementFigures& figures) {
  // The tracking word is one of three fixed names without commas or quotes, so it goes into CSV
  // unquoted.
  const std::string tracking = TrackingName(figures.Tracking);
  std::string line;
  if (format == RowFormat::Csv) {
    line = CsvField(file) + "," + Number(seconds) + "," + tracking;
    for (const auto& [name, value] : Figures(figures)) line += "," + (value ? Number(*value) : std::string());
    return line + "\n";
  }
  line = "{\"file\":" + JsonString(file) + ",\"time_s\":" + Number(seconds) + ",\"tracking\":\"" + tracking + "\"";
  for (const auto& [name, value] : Figures(figures)) {
    line += ",\"" + std::string(name) + "\":" + (value ? Number(*value) : std::string("null"));
  }
  return line + "}\n";
}

}  // namespace tavri
