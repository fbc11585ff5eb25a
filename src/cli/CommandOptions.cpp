/*
 * Turns the command-line mode arguments into CommandOptions. ParseCommand takes the mode from
 * args[0], then walks the remaining arguments: each argument that is not an option goes into
 * Files, and each option's value is checked by a local parser before it is stored. Every failure
 * returns at once through Wrong, with a message for the user and no options. The rules on file
 * count, output and range run only after the loop.
 */
#include "cli/CommandOptions.h"

#include <charconv>
#include <cmath>

#include "core/LongSpectrum.h"

namespace tavri {

namespace {

// The whole text must be consumed and the value must be finite and not negative: "1.5s" stops at
// 's', "inf" fails isfinite and "-2" fails the sign check, so all three give nullopt.
std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

// Only the whole-text check applies here; range rules are left to the caller, and a number too
// large for int makes from_chars fail, which gives nullopt.
std::optional<int> ParseCount(const std::string& text) {
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

ParsedCommand Wrong(std::string problem) {
  return {.Options = std::nullopt, .Problem = std::move(problem)};
}

}  // namespace

bool IsCommandWord(const std::string& word) {
  return word == "measure" || word == "spectrum" || word == "--help" || word == "-h" || word == "--version";
}

const char* UsageText() {
  return "Usage:\n"
         "  tavri measure FILE... [--interval S] [--format csv|json] [--track fsk|cw]\n"
         "                        [--length N] [--window W] [--channel C]\n"
         "      The measurement view's figures, one row per S seconds of each file\n"
         "      (default 1), as CSV with a header line or as JSON Lines.\n"
         "  tavri spectrum FILE [--length N] [--window W] [--from S] [--to S]\n"
         "                      [--channel C] -o OUT.csv\n"
         "      The spectrum averaged from S to S seconds, in the CSV export's layout.\n"
         "  tavri --help | --version\n"
         "  tavri [Qt options]     the analyser's window\n"
         "\n"
         "  --track fsk|cw     the peaks followed (default fsk)\n"
         "  --length N         transform length: 512 (default) or a power of two up to 65536\n"
         "  --window W         rectangular (default), hann, blackman-harris or flat-top\n"
         "  --channel C        the channel read, from 1; by default the channels are mixed\n"
         "Files: WAV, FLAC, Ogg Vorbis, MP3 (and others libsndfile reads), 8000 to 192000 Hz.\n"
         "Exit status: 0 done, 2 wrong usage, 3 a file that cannot be read or written.\n";
}

ParsedCommand ParseCommand(std::span<char* const> args) {
  CommandOptions options;
  const std::string word = args[0];
  if (word == "--help" || word == "-h") {
    options.Command = CommandOptions::Mode::Help;
  } else if (word == "--version") {
    options.Command = CommandOptions::Mode::Version;
  } else {
    options.Command = word == "measure" ? CommandOptions::Mode::Measure : CommandOptions::Mode::Spectrum;
  }
  const bool measure = options.Command == CommandOptions::Mode::Measure;
  const bool spectrum = options.Command == CommandOptions::Mode::Spectrum;
  // Help and version refuse any further argument, for example "--version x".
  if (!measure && !spectrum && args.size() > 1) return Wrong(word + " takes no arguments");

  // A repeated option simply overwrites the earlier value, while files accumulate in order.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    // Anything shorter than two characters, including a lone "-", or anything not starting with
    // '-' is taken as a file name.
    if (name.size() < 2 || name[0] != '-') {
      options.Files.push_back(name);
      continue;
    }
    std::optional<std::string> value;
    // The split at '=' applies only to "--" names: "--interval=2" gives name "--interval" and
    // value "2", but "-o=out.csv" keeps its whole name and is then rejected as an unknown option.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // Without an inline value the next argument is consumed and i advanced, so the loop skips it;
    // that argument is taken as given even when it starts with '-', as in "--interval --format",
    // where "--format" becomes the value and fails the seconds check.
    auto take = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return std::string(args[++i]);
      return std::nullopt;
    };
    // The three shared options are known in both modes; the others only in their own mode, so
    // "--interval" under spectrum is reported as unknown.
    const bool known = name == "--length" || name == "--window" || name == "--channel" ||
                       (measure && (name == "--interval" || name == "--format" || name == "--track")) ||
                       (spectrum && (name == "--from" || name == "--to" || name == "-o"));
    if (!known) return Wrong("unknown option " + name + " for " + word);
    const std::optional<std::string> text = take();
    if (!text) return Wrong(name + " needs a value");
    const std::string bad = "bad value for " + name + ": " + *text;
    if (name == "--interval") {
      const auto seconds = ParseSeconds(*text);
      // The interval must be strictly positive, while --from and --to accept 0.
      if (!seconds || *seconds <= 0) return Wrong(bad + " (seconds above 0)");
      options.IntervalSeconds = *seconds;
    } else if (name == "--format") {
      if (*text != "csv" && *text != "json") return Wrong(bad + " (csv or json)");
      options.Format = *text == "csv" ? RowFormat::Csv : RowFormat::Json;
    } else if (name == "--track") {
      if (*text != "fsk" && *text != "cw") return Wrong(bad + " (fsk or cw)");
      options.Tracking = *text == "fsk" ? MeasurementFigures::Kind::Fsk : MeasurementFigures::Kind::Cw;
    } else if (name == "--length") {
      const auto length = ParseCount(*text);
      if (!length || !IsTransformLength(*length)) return Wrong(bad + " (a power of two from 512 to 65536)");
      options.Length = *length;
    } else if (name == "--window") {
      const auto window = ParseWindow(*text);
      if (!window) return Wrong(bad + " (rectangular, hann, blackman-harris or flat-top)");
      options.Window = *window;
    } else if (name == "--channel") {
      const auto channel = ParseCount(*text);
      if (!channel || *channel < 1) return Wrong(bad + " (a channel number from 1)");
      // Stored 0-based: "--channel 1" gives 0, and the default -1 (mix) cannot be reached from the
      // command line.
      options.Channel = *channel - 1;
    } else if (name == "--from" || name == "--to") {
      // The conditional picks the destination: FromSeconds directly, or ToSeconds after emplace
      // has given it a value to overwrite.
      const auto seconds = ParseSeconds(*text);
      if (!seconds) return Wrong(bad + " (seconds from 0)");
      (name == "--from" ? options.FromSeconds : options.ToSeconds.emplace()) = *seconds;
    } else {
      // By elimination of the known names the only one left here is "-o".
      options.Output = *text;
    }
  }
  // These checks run after the loop, so options may come before or after the files.
  if (measure && options.Files.empty()) return Wrong("measure needs at least one FILE");
  if (spectrum) {
    if (options.Files.size() != 1) return Wrong("spectrum takes exactly one FILE");
    if (options.Output.empty()) return Wrong("spectrum needs -o OUT.csv");
    // Applies only when --to was given; equal bounds are rejected too: "--from 2 --to 2" fails.
    if (options.ToSeconds && *options.ToSeconds <= options.FromSeconds) return Wrong("--to must lie after --from");
  }
  return {.Options = options, .Problem = {}};
}

}  // namespace tavri
