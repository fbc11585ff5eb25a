// The program's command-line modes, run as a user runs them: the built
// tavri with arguments, without a display, on real signals (minimodem's RTTY,
// ebook2cw's Morse) and on tones made by sox at test time.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "support/TempFolder.h"

namespace tavri {
namespace {

// The status stays -1 when the program does not exit normally, for example when it is killed by a
// signal.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  // tavri with `arguments` (shell words), its exit status and both streams.
  Outcome Tavri(const std::string& arguments) {
    // Every run writes over the same two files in the temporary folder, so each Outcome holds only
    // its own run's output.
    const auto out = folder_.Path() / "stdout";
    const auto err = folder_.Path() / "stderr";
    const std::string command =
        std::string(TAVRI_PROGRAM) + " " + arguments + " >" + out.string() + " 2>" + err.string() + " </dev/null";
    const int raw = std::system(command.c_str());
    Outcome run;
    // WIFEXITED and WEXITSTATUS decode the wait status that std::system returns.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
  // The '@' in the arguments marks where the output path goes. For example, "-n -r 8000 -c 1 @
  // synth 1 sine 1000 vol 0.5" becomes "sox -D -n -r 8000 -c 1 PATH synth 1 sine 1000 vol 0.5".
  // Every call here contains an '@'.
  std::string Sox(const std::string& name, const std::string& arguments) {
    const std::string path = (folder_.Path() / name).string();
    const std::string command = "sox -D " + arguments.substr(0, arguments.find('@')) + path +
                                arguments.substr(arguments.find('@') + 1) + " 2>&1";
    // The exit status of sox is checked, and its error text is merged into its standard output.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }
  std::string Fixture(const char* name) { return std::string(TAVRI_FIXTURES) + "/" + name; }
  std::string InFolder(const char* name) { return (folder_.Path() / name).string(); }

  test::TempFolder folder_{"tavri-cli"};
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline yields no empty final field, so one is added. "a,b," splits into "a", "b" and "",
  // while empty text gives no parts.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The CSV rows of `measure` as name -> value per row, checked for the header.
std::vector<std::vector<std::pair<std::string, std::string>>> Rows(const std::string& csv) {
  std::vector<std::string> lines = Split(csv, '\n');
  // The empty part left by the final newline is dropped, so only the header and data lines remain.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return {};
  const auto names = Split(lines.front(), ',');
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto values = Split(lines[i], ',');
    // A row with a different field count is reported, and only the fields that pair with a column
    // name are kept.
    EXPECT_EQ(values.size(), names.size()) << lines[i];
    std::vector<std::pair<std::string, std::string>> row;
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k) row.emplace_back(names[k], values[k]);
    rows.push_back(row);
  }
  return rows;
}

double Field(const std::vector<std::pair<std::string, std::string>>& row, const std::string& name) {
  for (const auto& [key, value] : row) {
    // An empty field becomes NAN, and a non-numeric field makes std::stod throw.
    if (key == name) return value.empty() ? NAN : std::stod(value);
  }
  ADD_FAILURE() << "no column " << name;
  return NAN;
}

// A JSON Lines row's number for `key` (NAN for null or missing).
double JsonField(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return NAN;
  // The value starts after the opening quote, the key, the closing quote and the colon, which is
  // key.size() + 3 characters. std::stod stops at the following ',' or '}'.
  const std::string value = line.substr(at + key.size() + 3);
  return value.starts_with("null") ? NAN : std::stod(value);
}

// The strongest row of a spectrum CSV: its frequency and dB.
std::pair<double, double> SpectrumPeak(const std::string& csv) {
  const auto lines = Split(csv, '\n');
  bool rows = false;
  double bestHz = NAN, bestDb = -1e9;
  for (const auto& line : lines) {
    // Lines before this header are metadata and are skipped.
    if (line == "frequency_hz,magnitude,db") {
      rows = true;
      continue;
    }
    if (!rows || line.empty()) continue;
    const auto values = Split(line, ',');
    // A row must be strictly stronger to replace the best, so the first of equal peaks is kept.
    if (values.size() == 3 && !values[2].empty() && std::stod(values[2]) > bestDb) {
      bestDb = std::stod(values[2]);
      bestHz = std::stod(values[0]);
    }
  }
  EXPECT_TRUE(rows) << csv.substr(0, 300);
  return {bestHz, bestDb};
}

TEST_F(CommandLine, MeasuresTheRttyTonesOfMinimodem) {
  const Outcome run = Tavri("measure " + Fixture("rtty-45-170.wav") + " --track fsk");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_TRUE(
      run.out.starts_with("file,time_s,tracking,mark_hz,space_hz,shift_hz,centre_hz,level_difference_db,"
                          "baud,pitch_hz,drift_hz_per_minute,snr_db,offset_hz,seconds_in_tune\n"));
  const auto rows = Rows(run.out);
  // Rows before the end are written a second apart, so their times must rise strictly.
  ASSERT_GE(rows.size(), 5U);  // 5.3 s of signal, a row a second and one for the rest
  double before = 0;
  for (const auto& row : rows) {
    EXPECT_GT(Field(row, "time_s"), before);
    before = Field(row, "time_s");
  }
  const auto& last = rows.back();
  EXPECT_NEAR(Field(last, "mark_hz"), 2125, 2);
  EXPECT_NEAR(Field(last, "space_hz"), 2295, 2);
  EXPECT_NEAR(Field(last, "baud"), 45.45, 1);
  EXPECT_NEAR(Field(last, "time_s"), 5.3, 0.1);
}

TEST_F(CommandLine, MeasuresTheMorsePitchOfEbook2cwAsJsonLines) {
  const Outcome run = Tavri("measure " + Fixture("cw-700.wav") + " --track cw --format json --interval 2");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Split(run.out, '\n');
  // The output's final newline makes Split return an empty fourth part.
  ASSERT_EQ(lines.size(), 4U) << run.out;  // 5.6 s: rows at 2, 4 and the end, then the final newline
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(lines[i].starts_with("{\"file\":\"" + Fixture("cw-700.wav") + "\",\"time_s\":")) << lines[i];
    EXPECT_TRUE(lines[i].ends_with("}")) << lines[i];
    EXPECT_NE(lines[i].find("\"tracking\":\"cw\""), std::string::npos);
    EXPECT_NEAR(JsonField(lines[i], "pitch_hz"), 700, 1);
    // CW tracking has no mark tone, so mark_hz is null.
    EXPECT_TRUE(std::isnan(JsonField(lines[i], "mark_hz")));
  }
}

// A longer windowed transform, several files at their own rates, stereo
// mixed: a steady tone's pitch per file.
TEST_F(CommandLine, MeasuresSeveralFilesWithALongerTransform) {
  const std::string a = Sox("a.flac", "-n -r 48000 -c 2 @ synth 3 sine 1234.5 vol 0.3");
  const std::string b = Sox("b.wav", "-n -r 44100 -c 1 @ synth 3 sine 700.25 vol 0.3");
  const Outcome run =
      Tavri("measure " + a + " " + b + " --track cw --length 8192 --window blackman-harris --interval 3");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 2U) << run.out;
  EXPECT_NEAR(Field(rows[0], "pitch_hz"), 1234.5, 0.1);
  EXPECT_NEAR(Field(rows[1], "pitch_hz"), 700.25, 0.1);
  EXPECT_NE(run.out.find(b + ",2.995,cw,"), std::string::npos) << run.out;  // the last whole buffer's end

  const std::string stereo = Sox("stereo.wav", "-n -r 8000 -c 2 @ synth 2 sine 600 sine 1500 vol 0.3");
  // Both option spellings are covered: the value as a separate word and after '='.
  for (const auto& [channel, pitchHz] : {std::pair{"--channel 1", 600.0}, std::pair{"--channel=2", 1500.0}}) {
    const Outcome one = Tavri("measure " + stereo + " --track cw --interval 2 " + channel);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(Rows(one.out).size(), 1U);
    EXPECT_NEAR(Field(Rows(one.out)[0], "pitch_hz"), pitchHz, 1) << channel;
  }
  // A two-channel file has no channel 3, so the run exits with status 3.
  EXPECT_EQ(Tavri("measure " + stereo + " --channel 3").status, 3);
}

TEST_F(CommandLine, WritesTheSpectrumOfASoxToneInTheExportLayout) {
  const std::string tone = Sox("tone.flac", "-n -r 8000 -c 2 @ synth 1 sine 1000 vol 0.5");
  const std::string csv = InFolder("spectrum.csv");
  Outcome run = Tavri("spectrum " + tone + " -o " + csv);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string text = Slurp(csv);
  EXPECT_TRUE(text.starts_with("rate_hz,8000\nbandwidth_hz,4000\naveraging,15\n")) << text.substr(0, 100);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8 + 257);
  auto [hz, db] = SpectrumPeak(text);
  EXPECT_EQ(hz, 1000);
  // A tone at amplitude 0.5 peaks at 20 × log10(0.5) ≈ −6.02 dB.
  EXPECT_NEAR(db, -6.02, 0.1);

  run = Tavri("spectrum " + tone + " --length=8192 --window hann -o " + csv);
  ASSERT_EQ(run.status, 0) << run.err;
  text = Slurp(csv);
  EXPECT_NE(text.find("\nlength,8192\nwindow,hann\nfrequency_hz,magnitude,db\n"), std::string::npos);
  std::tie(hz, db) = SpectrumPeak(text);
  // The tolerance is one frequency step: 8000 / 8192 ≈ 0.98 Hz.
  EXPECT_NEAR(hz, 1000, 8000.0 / 8192);
  EXPECT_NEAR(db, -6.02, 1.5);  // a short file: one transform, part zeros
}

TEST_F(CommandLine, AveragesTheSpectrumBetweenFromAndTo) {
  const std::string low = Sox("low.wav", "-n -r 8000 -c 1 @ synth 1 sine 1000 vol 0.5");
  const std::string high = Sox("high.wav", "-n -r 8000 -c 1 @ synth 1 sine 2500 vol 0.5");
  // With no output arguments after '@', sox joins the two one-second tones end to end. The first
  // second is at 1000 Hz and the second at 2500 Hz.
  const std::string both = Sox("both.wav", low + " " + high + " @");
  const std::string csv = InFolder("part.csv");
  for (const auto& [range, peakHz] : {std::pair{"--to 0.9", 1000.0}, std::pair{"--from 1.1", 2500.0},
                                      std::pair{"--from 0.2 --to 0.8 --length 4096", 1000.0}}) {
    SCOPED_TRACE(range);
    const Outcome run = Tavri("spectrum " + both + " " + range + " -o " + csv);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(SpectrumPeak(Slurp(csv)).first, peakHz, 2);
  }
}

TEST_F(CommandLine, ExitStatusesAndMessages) {
  const std::string rtty = Fixture("rtty-45-170.wav");
  const std::string noise = InFolder("noise.wav");
  // The noise file holds 3000 'x' bytes and no audio.
  std::ofstream(noise) << std::string(3000, 'x');
  std::ifstream whole(rtty, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  const std::string cut = InFolder("cut.wav");
  // This keeps the first half of the RTTY file's bytes.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  const struct {
    std::string arguments;
    int status;
    std::string err;  // in the messages
  } cases[] = {
      {"measure", 2, "tavri: measure needs at least one FILE\n\nUsage:\n"},
      {"measure " + rtty + " --length 1000", 2, "bad value for --length: 1000"},
      {"measure " + rtty + " --format xml", 2, "bad value for --format: xml (csv or json)"},
      {"measure " + rtty + " --track", 2, "--track needs a value"},
      {"measure " + rtty + " --interval 0", 2, "bad value for --interval: 0"},
      {"measure " + rtty + " -o x.csv", 2, "unknown option -o for measure"},
      {"spectrum " + rtty, 2, "spectrum needs -o OUT.csv"},
      {"spectrum " + rtty + " " + rtty + " -o x.csv", 2, "spectrum takes exactly one FILE"},
      {"spectrum " + rtty + " --from 2 --to 1 -o x.csv", 2, "--to must lie after --from"},
      {"--version now", 2, "--version takes no arguments"},
      {"measure " + InFolder("missing.wav"), 3, InFolder("missing.wav") + ": cannot open: no such file\n"},
      {"measure " + folder_.Path().string(), 3, folder_.Path().string() + ": cannot open: it is a directory\n"},
      {"measure " + noise + " " + rtty, 3, noise + ": unsupported: "},
      {"measure " + cut, 3, cut + ": truncated: "},
      {"spectrum " + rtty + " --from 60 -o " + InFolder("late.csv"), 3, rtty + ": no samples from 60"},
      {"spectrum " + rtty + " -o " + InFolder("no/such/folder.csv"), 3, "no/such/folder.csv: cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Tavri(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == 2) {
      // Each usage error (status 2) also prints the usage text after its message.
      EXPECT_NE(run.err.find("Usage:\n  tavri measure FILE..."), std::string::npos);
    }
  }
  // The files that can be read are still measured, and the rows before a
  // cut are written.
  EXPECT_EQ(Rows(Tavri("measure " + noise + " " + rtty).out).size(), 6U);
  EXPECT_FALSE(Rows(Tavri("measure " + cut).out).empty());

  Outcome run = Tavri("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage:\n")) << run.out;
  EXPECT_TRUE(run.err.empty());
  run = Tavri("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Tavri V2.01\n");
}

// Arguments that are not a mode word (a file, Qt's own options, none) are
// left to the window, with nothing written.
TEST(CommandLineDispatch, LeavesOtherArgumentsToTheWindow) {
  // The cases cover no arguments, a file name, windowing-system options, and words close to the
  // mode words. RunCommandLine must return nullopt and write nothing for each.
  const std::vector<std::vector<std::string>> cases = {{},           {"recording.wav"}, {"-platform", "offscreen"},
                                                       {"measures"}, {"--versions"},    {"help"}};
  for (const auto& words : cases) {
    std::vector<char*> args;
    std::vector<std::string> copies = words;
    // The strings are copied because args needs non-const char*, and the copies keep those
    // pointers valid for the whole call.
    for (std::string& word : copies) args.push_back(word.data());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), std::nullopt) << (words.empty() ? "" : words[0]);
    EXPECT_TRUE(out.str().empty() && err.str().empty());
  }
}

}  // namespace
}  // namespace tavri
