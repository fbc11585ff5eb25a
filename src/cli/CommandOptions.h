#pragma once
// The command-line modes' arguments, parsed and checked. Options take their
// value as the next argument or after '=' (--interval 2, --interval=2).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/FigureRows.h"
#include "core/WindowFunction.h"
#include "measure/MeasurementFigures.h"

namespace tavri {

struct CommandOptions {
  enum class Mode { Help, Version, Measure, Spectrum } Command = Mode::Help;
  std::vector<std::string> Files;  // measure: one or more; spectrum: one
  double IntervalSeconds = 1;      // measure: seconds of file per row, > 0
  RowFormat Format = RowFormat::Csv;
  MeasurementFigures::Kind Tracking = MeasurementFigures::Kind::Fsk;
  int Length = 512;  // transform length (IsTransformLength)
  WindowKind Window = WindowKind::Rectangular;
  int Channel = -1;                 // 0-based; -1 mixes the channels
  double FromSeconds = 0;           // spectrum: the range averaged, s
  std::optional<double> ToSeconds;  // spectrum: to the end when empty
  std::string Output;               // spectrum: the CSV file
};

struct ParsedCommand {
  std::optional<CommandOptions> Options;  // empty on wrong usage
  std::string Problem;                    // what is wrong, for the user
};

// args[0] is the mode word ("measure", "spectrum", "--help", "-h",
// "--version"); the caller has checked that it is one.
ParsedCommand ParseCommand(std::span<char* const> args);
// True for the mode words.
bool IsCommandWord(const std::string& word);

// The usage text, ending with a newline.
const char* UsageText();

}  // namespace tavri
