// The input level meter against sox's statistics of the same samples (its
// "Pk lev dB" and "RMS lev dB"), the window it reads, the clip hold and the
// levels' stated uncertainty against known signals.

#include <gtest/gtest.h>

#include <algorithm>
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

// The meter at `rate` fed `samples` in buffers of `buffer` samples.
InputLevels MeterAt(const std::vector<std::int16_t>& samples, int rate, int buffer) {
  LevelMeter meter;
  meter.Reset(rate);
  for (std::size_t at = 0; at < samples.size(); at += buffer) {
    meter.Add(samples.data() + at, static_cast<int>(std::min<std::size_t>(buffer, samples.size() - at)), 0);
  }
  return meter.Levels(0);
}

struct Capture {
  int rate;
  int buffer;  // samples a buffer
};
constexpr Capture Captures[] = {{8000, 512}, {8000, 480}, {11025, 1000}, {48000, 512}, {48000, 4096}};

// The peak is the window's largest sample, exact; a steady tone's RMS
// level is known to a hair, with an uncertainty yet: the least the view
// writes to hundredths of a dB, a little more for mains hum, whose period is
// near a chunk's length.
TEST(InputLevels, ASteadyToneReadsItsRmsWithATinyUncertainty) {
  const struct {
    double hz;
    double mostDb;
  } tones[] = {{50, 0.1}, {1000, 0.03}, {1234.5, 0.03}, {3000.7, 0.03}};
  for (const Capture& c : Captures) {
    for (const auto& tone : tones) {
      const InputLevels levels = MeterAt(test::Tone(tone.hz, c.rate, c.rate, 10000), c.rate, c.buffer);
      const std::string name =
          std::to_string(c.rate) + " Hz in " + std::to_string(c.buffer) + ", tone " + std::to_string(tone.hz);
      ASSERT_TRUE(levels.RmsDbfs && levels.RmsSigmaDb && levels.PeakSigmaDb) << name;
      EXPECT_EQ(*levels.PeakSigmaDb, 0) << name;
      EXPECT_GT(*levels.RmsSigmaDb, 0) << name;
      EXPECT_LE(*levels.RmsSigmaDb, tone.mostDb + 1e-9) << name;
      EXPECT_LE(std::fabs(*levels.RmsDbfs - SampleDbfs(10000 / std::sqrt(2.0))), 2 * *levels.RmsSigmaDb) << name;
    }
  }
  // No uncertainty without a level, nor from a single chunk.
  EXPECT_FALSE(MeterAt(std::vector<std::int16_t>(Rate, 0), Rate, 512).RmsSigmaDb);
  EXPECT_FALSE(MeterAt(test::Tone(1000, Rate, 10, 1000), Rate, 10).RmsSigmaDb);
}

// Gaussian noise of a known RMS read over many independent windows: at
// least 90% of the readings lie within twice their stated uncertainty of
// the truth, and the uncertainty is that of the window's length (the mean
// square of N independent samples has a relative error of sqrt(2 / N)),
// neither inflated nor shrunk.
TEST(InputLevels, TheRmsUncertaintyOfNoiseIsHonest) {
  constexpr double Sigma = 3000;
  constexpr int Windows = 300;
  for (const Capture& c : Captures) {
    std::mt19937 random(static_cast<unsigned>(c.rate + c.buffer));
    std::normal_distribution<double> noise(0, Sigma);
    const int count = static_cast<int>(std::lround(c.rate * LevelWindowS));
    int within = 0;
    std::vector<double> sigmas;
    for (int w = 0; w < Windows; ++w) {
      std::vector<std::int16_t> samples(count);
      for (auto& s : samples) s = static_cast<std::int16_t>(std::lround(noise(random)));
      const InputLevels levels = MeterAt(samples, c.rate, c.buffer);
      ASSERT_TRUE(levels.RmsDbfs && levels.RmsSigmaDb);
      if (std::fabs(*levels.RmsDbfs - SampleDbfs(Sigma)) <= 2 * *levels.RmsSigmaDb) ++within;
      sigmas.push_back(*levels.RmsSigmaDb);
    }
    const std::string name = std::to_string(c.rate) + " Hz in " + std::to_string(c.buffer);
    EXPECT_GE(within, 0.9 * Windows) << name;
    std::nth_element(sigmas.begin(), sigmas.begin() + Windows / 2, sigmas.end());
    const double theory = 10 / std::log(10.0) * std::sqrt(2.0 / count);
    EXPECT_NEAR(sigmas[Windows / 2] / theory, 1, 0.25) << name << ": median " << sigmas[Windows / 2];
  }
}

// Noise whose level changes within the window (a burst, as speech has) is
// less certain than steady noise of the same RMS.
TEST(InputLevels, ALevelThatChangesWithinTheWindowIsLessCertain) {
  std::vector<std::int16_t> steady = test::Tone(0, Rate, WindowSamples, 0, 2000, 0, 5);
  std::vector<std::int16_t> burst = test::Tone(0, Rate, WindowSamples, 0, 400, 0, 6);
  const std::vector<std::int16_t> loud = test::Tone(0, Rate, WindowSamples / 4, 0, 3900, 0, 7);
  std::copy(loud.begin(), loud.end(), burst.begin() + WindowSamples / 2);
  const InputLevels a = MeterAt(steady, Rate, BufferSamples);
  const InputLevels b = MeterAt(burst, Rate, BufferSamples);
  ASSERT_TRUE(a.RmsSigmaDb && b.RmsSigmaDb);
  EXPECT_NEAR(*a.RmsDbfs, *b.RmsDbfs, 1);
  EXPECT_GT(*b.RmsSigmaDb, 3 * *a.RmsSigmaDb);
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
