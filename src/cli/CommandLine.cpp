/*
 * Dispatches the command-line modes: it returns nullopt unless the first argument is a mode word,
 * otherwise it parses the arguments and returns the exit status of help, version, measure or
 * spectrum.
 */
#include "cli/CommandLine.h"

#include "cli/CommandOptions.h"
#include "cli/MeasureCommand.h"
#include "cli/SpectrumCommand.h"
#include "core/ProgramCaption.h"

namespace tavri {

std::optional<int> RunCommandLine(std::span<char* const> args, std::ostream& out, std::ostream& err) {
  if (args.empty() || !IsCommandWord(args[0])) return std::nullopt;
  const ParsedCommand parsed = ParseCommand(args);
  if (!parsed.Options) {
    // On a parse failure the problem, a blank line and then the whole usage go to err, and the
    // status is 2.
    err << "tavri: " << parsed.Problem << "\n\n" << UsageText();
    return ExitUsage;
  }
  const CommandOptions& options = *parsed.Options;
  switch (options.Command) {
    case CommandOptions::Mode::Help: out << UsageText(); return ExitDone;
    case CommandOptions::Mode::Version: out << ProgramCaption << "\n"; return ExitDone;
    case CommandOptions::Mode::Measure: return RunMeasure(options, out, err);
    case CommandOptions::Mode::Spectrum: return RunSpectrum(options, err);
  }
  // Reached only if Command holds a value outside the four enumerators.
  return ExitUsage;
}

}  // namespace tavri
