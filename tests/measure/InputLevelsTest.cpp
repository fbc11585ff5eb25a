// The input level meter against sox's statistics of the same samples (its
// "Pk lev dB" and "RMS lev dB"), the window it reads and the clip hold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "measure/InputLevels.h"
#include "measure/SpectrumCsv.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

constexpr int Rate = 8000;
// Buffers of 480 samples: LevelWindowS at 8000 Hz is five of them exactly.
constexpr int BufferSamples = 480;
constexpr int WindowSamples = 2400;
// About 2 s of whole buffers.
constexpr int Count = 34 * BufferSamples;

// A figure of `sox <samples> -n stats`, by its name ("Pk lev dB").
double SoxStat(const std::vector<std::int16_t>& samples, const std::string& name) {
  const std::filesystem::path raw = std::filesystem::temp_directory_path() / "tavri-levels-test.raw";
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  const std::string command =
      "sox -t raw -r " + std::to_string(Rate) + " -e signed -b 16 -c 1 -L '" + raw.string() + "' -n stats 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char chunk[4096];
  for (std::size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) out.append(chunk, n);
  std::filesystem::remove(raw);
  const std::size_t at = out.find(name);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << name << " in sox's output:\n" << out;
    return std::nan("");
  }
  return std::stod(out.substr(at + name.size()));
}

// The meter fed `samples` in buffers, one every 60 ms.
InputLevels Meter(const std::vector<std::int16_t>& samples, std::int64_t* lastMs = nullptr) {
  LevelMeter meter;
  meter.Reset(Rate);
  std::int64_t ms = 0;
  for (std::size_t at = 0; at < samples.size(); at += BufferSamples, ms += 60) {
    meter.Add(samples.data() + at, static_cast<int>(std::min<std::size_t>(BufferSamples, samples.size() - at)), ms);
  }
  if (lastMs != nullptr) *lastMs = ms - 60;
  return meter.Levels(ms - 60);
}

std::vector<std::int16_t> Square(int count, std::int16_t high, std::int16_t low) {
  std::vector<std::int16_t> out(count);
  for (int n = 0; n < count; ++n) out[n] = (n / 20) % 2 == 0 ? high : low;
  return out;
}

std::vector<std::int16_t> Uniform(int count, int amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> draw(-amplitude, amplitude);
  std::vector<std::int16_t> out(count);
  for (auto& s : out) s = static_cast<std::int16_t>(draw(random));
  return out;
}

struct SignalCase {
  const char* name;
  std::vector<std::int16_t> samples;  // Count samples; the meter reads the last WindowSamples
};

TEST(InputLevels, PeakAndRmsMatchSoxOnTheLastWindow) {
  std::vector<std::int16_t> loudThenQuiet = test::Tone(440, Rate, Count, 30000);
  const std::vector<std::int16_t> quiet = test::Tone(1000, Rate, WindowSamples, 300, 20);
  std::copy(quiet.begin(), quiet.end(), loudThenQuiet.end() - WindowSamples);
  const SignalCase cases[] = {
      {"half-scale sine", test::Tone(1000, Rate, Count, 16384)},
      {"full-scale sine", test::Tone(997, Rate, Count, 32767)},
      {"sine in noise", test::Tone(1234.5, Rate, Count, 3000, 800)},
      {"full-scale square", Square(Count, 32767, -32768)},
      {"offset square", Square(Count, 12000, -2000)},
      {"uniform noise", Uniform(Count, 20000, 3)},
      {"quiet after a loud start", loudThenQuiet},
  };
  for (const SignalCase& c : cases) {
    const InputLevels levels = Meter(c.samples);
    const std::vector<std::int16_t> window(c.samples.end() - WindowSamples, c.samples.end());
    ASSERT_TRUE(levels.PeakDbfs && levels.RmsDbfs) << c.name;
    EXPECT_NEAR(*levels.PeakDbfs, SoxStat(window, "Pk lev dB"), 0.2) << c.name;
    EXPECT_NEAR(*levels.RmsDbfs, SoxStat(window, "RMS lev dB"), 0.2) << c.name;
  }
  // The conventions themselves: a full-scale sine reads -3.01 dBFS RMS, a
  // full-scale square 0 dBFS peak and RMS.
  EXPECT_NEAR(*Meter(test::Tone(997, Rate, Rate, 32767)).RmsDbfs, -3.01, 0.01);
  const InputLevels square = Meter(Square(Rate, -32768, -32768));
  EXPECT_DOUBLE_EQ(*square.PeakDbfs, 0);
  EXPECT_DOUBLE_EQ(*square.RmsDbfs, 0);
}

TEST(InputLevels, SilenceAndNoSamples) {
  LevelMeter meter;
  meter.Reset(Rate);
  EXPECT_EQ(meter.Levels(0), InputLevels{});
  const InputLevels silence = Meter(std::vector<std::int16_t>(Rate, 0));
  ASSERT_TRUE(silence.PeakDbfs && silence.RmsDbfs);
  EXPECT_TRUE(std::isinf(*silence.PeakDbfs) && *silence.PeakDbfs < 0);
  EXPECT_TRUE(std::isinf(*silence.RmsDbfs) && *silence.RmsDbfs < 0);
  EXPECT_EQ(silence.Clips, 0);
  EXPECT_FALSE(silence.Clipping);
}

// Either end of the range is a clip; the indicator holds for 2 s after the
// last one, and the count stays until the meter starts afresh.
TEST(InputLevels, ClipsAreCountedAndHeldForTwoSeconds) {
  std::vector<std::int16_t> samples = test::Tone(1000, Rate, Rate, 20000);
  samples[100] = 32767;
  samples[4000] = -32768;
  samples[4001] = -32768;
  samples[5000] = 32766;  // not a clip
  samples[5001] = -32767;
  LevelMeter meter;
  meter.Reset(Rate);
  std::int64_t ms = 0;
  std::int64_t lastClipMs = -1;
  for (std::size_t at = 0; at < samples.size(); at += BufferSamples, ms += 60) {
    if (at <= 4001 && 4001 < at + BufferSamples) lastClipMs = ms;
    meter.Add(samples.data() + at, static_cast<int>(std::min<std::size_t>(BufferSamples, samples.size() - at)), ms);
  }
  ASSERT_GE(lastClipMs, 0);
  EXPECT_EQ(meter.Levels(ms).Clips, 3);
  EXPECT_TRUE(meter.Levels(lastClipMs + ClipHoldMs - 1).Clipping);
  EXPECT_FALSE(meter.Levels(lastClipMs + ClipHoldMs).Clipping);
  // The clipped samples have left the window: the peak is the sine's.
  EXPECT_NEAR(*meter.Levels(ms).PeakDbfs, SampleDbfs(20000), 0.01);
  meter.Reset(Rate);
  EXPECT_EQ(meter.Levels(lastClipMs).Clips, 0);
  EXPECT_FALSE(meter.Levels(lastClipMs).Clipping);
}

// The export's level lines: only when levels are given, after the header's
// other lines and before the column line; silence as "-inf".
TEST(InputLevels, TheExportWritesTheLevelsBeforeTheColumnLine) {
  const std::vector<double> magnitudes(257, 1);
  SpectrumCsvHeader header{.SampleRate = 8000, .Time = "t"};
  const std::string plain = SpectrumCsv(header, magnitudes);
  EXPECT_EQ(plain.find("peak_dbfs"), std::string::npos);
  EXPECT_EQ(plain.find("clips"), std::string::npos);

  header.Levels = InputLevels{.PeakDbfs = -6.0206, .RmsDbfs = -9.031, .Clips = 12, .Clipping = true};
  header.Window = WindowKind::Hann;
  const std::string text = SpectrumCsv(header, magnitudes);
  const std::size_t levels =
      text.find("window,hann\npeak_dbfs,-6.02\nrms_dbfs,-9.03\nclips,12\nfrequency_hz,magnitude,db\n");
  EXPECT_NE(levels, std::string::npos) << text.substr(0, 200);
  // Everything else as without the levels.
  header.Levels.reset();
  std::string without = text;
  without.erase(without.find("peak_dbfs"), std::string("peak_dbfs,-6.02\nrms_dbfs,-9.03\nclips,12\n").size());
  EXPECT_EQ(without, SpectrumCsv(header, magnitudes));

  header.Levels = InputLevels{.PeakDbfs = -std::numeric_limits<double>::infinity(),
                              .RmsDbfs = -std::numeric_limits<double>::infinity()};
  EXPECT_NE(SpectrumCsv(header, magnitudes).find("peak_dbfs,-inf\nrms_dbfs,-inf\nclips,0\n"), std::string::npos);
  header.Levels = InputLevels{};
  EXPECT_NE(SpectrumCsv(header, magnitudes).find("peak_dbfs,\nrms_dbfs,\nclips,0\n"), std::string::npos);
}

}  // namespace
}  // namespace tavri
