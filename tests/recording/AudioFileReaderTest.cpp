// The audio file reader on files made by sox (an independent program; made
// at test time in a temporary folder), on hand-made headers with absurd
// values, on broken files, and on seeded mutations of a small valid WAV.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "recording/AudioFileReader.h"
#include "support/TempFolder.h"

namespace tavri {
namespace {

using Kind = AudioFileError::Kind;

// Runs sox with `arguments`; the test fails when it does.
void Sox(const std::string& arguments) {
  const std::string command = "sox " + arguments + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::int16_t> ReadAll(AudioFileReader& reader, std::size_t block = 1000) {
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> buffer(block);
  for (;;) {
    const std::size_t got = reader.Read(buffer);
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < block) return samples;
  }
}

// Cycles per second from rising crossings through +-threshold (a hysteresis,
// so the noise of lossy codecs near zero does not count).
double CrossingHz(const std::vector<std::int16_t>& samples, int rate, int threshold = 1000) {
  int crossings = 0;
  bool low = false;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] < -threshold) low = true;
    if (low && samples[i] > threshold) {
      low = false;
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

std::unique_ptr<AudioFileReader> OpenOk(const std::string& path, int channel = MixChannels) {
  AudioFileError error;
  auto reader = AudioFileReader::Open(path, channel, error);
  EXPECT_NE(reader, nullptr) << error.Message;
  return reader;
}

// A canonical 44-byte WAV header for 16-bit PCM, then `body`.
std::string Wav(int channels, int rate, const std::vector<std::int16_t>& body) {
  std::string bytes;
  auto u16 = [&](unsigned value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  };
  const auto data = static_cast<std::uint32_t>(body.size() * 2);
  bytes += "RIFF";
  u32(36 + data);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<unsigned>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<unsigned>(channels * 2));
  u16(16);
  bytes += "data";
  u32(data);
  for (const std::int16_t s : body) u16(static_cast<std::uint16_t>(s));
  return bytes;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::int16_t> Sine(int count, double hz, int rate, double amplitude) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
  }
  return samples;
}

// Each format sox writes, a 1000 Hz tone at half scale, 1 s at 8000 Hz,
// without dither: FLAC reads as the WAV, sample for sample. The lossy codecs
// may pad the frame count by up to two of their frames.
TEST(AudioFileReader, ReadsEachFormatSoxWrites) {
  const struct {
    const char* extension;
    const char* bits;
    const char* formatName;  // in Info().Format
    int frameSlack;
    int peakTolerance;
  } cases[] = {
      {"wav", "-b 16", "WAV", 0, 200},
      {"flac", "-b 16", "FLAC", 0, 200},
      {"ogg", "", "OGG", 0, 1700},
      {"mp3", "", "MPEG", 2304, 1700},
  };
  test::TempFolder folder("tavri-audio");
  std::vector<std::int16_t> wav;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string path = (folder.Path() / (std::string("tone.") + c.extension)).string();
    Sox("-D -n -r 8000 -c 1 " + std::string(c.bits) + " " + path + " synth 1 sine 1000 vol 0.5");
    const auto reader = OpenOk(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Info().SampleRate, 8000);
    EXPECT_EQ(reader->Info().Channels, 1);
    EXPECT_NEAR(static_cast<double>(reader->Info().Frames), 8000, c.frameSlack);
    EXPECT_NE(reader->Info().Format.find(c.formatName), std::string::npos) << reader->Info().Format;
    const auto samples = ReadAll(*reader);
    EXPECT_FALSE(reader->Error().has_value()) << reader->Error()->Message;
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), reader->Info().Frames);
    EXPECT_NEAR(CrossingHz(samples, 8000), 1000, 1);
    EXPECT_NEAR(Peak(samples), 16384, c.peakTolerance);
    EXPECT_EQ(reader->Read(std::span<std::int16_t>()), 0U);
    if (wav.empty()) wav = samples;
    if (std::string(c.extension) == "flac") {
      EXPECT_EQ(samples, wav);
    }
  }
}

TEST(AudioFileReader, ReadsEveryRateFromEightToOneHundredNinetyTwoKilohertz) {
  test::TempFolder folder("tavri-audio");
  for (const int rate : {8000, 44100, 192000}) {
    SCOPED_TRACE(rate);
    const std::string path = (folder.Path() / ("tone-" + std::to_string(rate) + ".flac")).string();
    Sox("-D -n -r " + std::to_string(rate) + " -c 1 -b 16 " + path + " synth 0.25 sine 1000 vol 0.5");
    const auto reader = OpenOk(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Info().SampleRate, rate);
    EXPECT_EQ(reader->Info().Frames, rate / 4);
    const auto samples = ReadAll(*reader, 4096);
    EXPECT_EQ(static_cast<int>(samples.size()), rate / 4);
    EXPECT_NEAR(CrossingHz(samples, rate), 1000, 1);
  }
}

// Left 1000 Hz, right 300 Hz: a chosen channel is that tone alone; the mix
// is their average, sample by sample, in both an integer and a float file.
TEST(AudioFileReader, MixesChannelsByAveragingOrTakesOne) {
  test::TempFolder folder("tavri-audio");
  for (const char* encoding : {"-b 16", "-e floating-point -b 32"}) {
    SCOPED_TRACE(encoding);
    const std::string path = (folder.Path() / "stereo.wav").string();
    Sox("-D -n -r 8000 -c 2 " + std::string(encoding) + " " + path + " synth 0.5 sine 1000 sine 300 vol 0.5");
    const auto left = OpenOk(path, 0);
    const auto right = OpenOk(path, 1);
    const auto mixed = OpenOk(path);
    ASSERT_TRUE(left && right && mixed);
    EXPECT_EQ(mixed->Info().Channels, 2);
    const auto l = ReadAll(*left);
    const auto r = ReadAll(*right, 333);
    const auto m = ReadAll(*mixed, 512);
    ASSERT_EQ(l.size(), 4000U);
    ASSERT_EQ(r.size(), l.size());
    ASSERT_EQ(m.size(), l.size());
    EXPECT_NEAR(CrossingHz(l, 8000), 1000, 1);
    EXPECT_NEAR(CrossingHz(r, 8000), 300, 1);
    EXPECT_NEAR(Peak(l), 16384, 200);
    int worst = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
      worst = std::max(worst, std::abs(2 * m[i] - (l[i] + r[i])));
    }
    EXPECT_LE(worst, 1);  // the halves of odd sums round
  }
  AudioFileError error;
  EXPECT_EQ(AudioFileReader::Open((folder.Path() / "stereo.wav").string(), 2, error), nullptr);
  EXPECT_EQ(error.Cause, Kind::NoChannel);
  EXPECT_NE(error.Message.find("stereo.wav: no channel 3"), std::string::npos) << error.Message;
}

// Broken and absurd files: the right kind of error, a message that starts
// with the file's name, and no crash. A truncated body may be noticed when
// it is opened or once reading reaches the cut.
TEST(AudioFileReader, RejectsBrokenFilesWithTheReason) {
  test::TempFolder folder("tavri-audio");
  const auto valid = Wav(1, 8000, Sine(8000, 1000, 8000, 10000));
  std::mt19937 random(7);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::filesystem::path directory = folder.Path() / "folder.wav";
  std::filesystem::create_directory(directory);

  const struct {
    const char* name;
    std::string bytes;
    Kind kind;
    const char* reason;
  } cases[] = {
      {"empty.wav", "", Kind::Empty, "empty"},
      {"no-frames.wav", Wav(1, 8000, {}), Kind::Empty, "empty"},
      {"header-cut.wav", valid.substr(0, 30), Kind::Corrupt, "corrupt"},
      {"body-cut.wav", valid.substr(0, 44 + 5000), Kind::Corrupt, "truncated"},
      {"noise.wav", noise, Kind::Unsupported, "unsupported"},
      {"text.flac", "fLaC but not really a FLAC stream at all", Kind::Corrupt, "corrupt"},
      {"no-channels.wav", Wav(0, 8000, Sine(100, 1000, 8000, 100)), Kind::Corrupt, ""},
      {"slow.wav", Wav(1, 4000, Sine(100, 1000, 8000, 100)), Kind::BadHeader, "sample rate 4000 Hz"},
      {"fast.wav", Wav(1, 384000, Sine(100, 1000, 8000, 100)), Kind::BadHeader, "sample rate 384000 Hz"},
      {"many.wav", Wav(100, 8000, Sine(1000, 1000, 8000, 100)), Kind::BadHeader, "100 channels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder.Path() / c.name).string();
    Write(path, c.bytes);
    AudioFileError error;
    auto reader = AudioFileReader::Open(path, MixChannels, error);
    if (reader) {
      ReadAll(*reader);
      ASSERT_TRUE(reader->Error().has_value()) << "read to the end without an error";
      error = *reader->Error();
    }
    EXPECT_EQ(error.Cause, c.kind) << error.Message;
    EXPECT_EQ(error.Message.rfind(path + ": ", 0), 0U) << error.Message;
    EXPECT_NE(error.Message.find(c.reason), std::string::npos) << error.Message;
  }

  for (const auto& [path, reason] : {std::pair{directory.string(), "it is a directory"},
                                     std::pair{(folder.Path() / "missing.wav").string(), "no such file"}}) {
    AudioFileError error;
    EXPECT_EQ(AudioFileReader::Open(path, MixChannels, error), nullptr);
    EXPECT_EQ(error.Cause, Kind::CannotOpen);
    EXPECT_EQ(error.Message, path + ": cannot open: " + reason);
  }
}

// Seeded mutations of a small valid WAV, mostly in its header, some cut
// short: each opens and reads to its end, or stops with an error naming
// the file; never more samples than frames stated, never a crash (the
// sanitizer build checks the memory).
TEST(AudioFileReader, SurvivesMutatedFiles) {
  test::TempFolder folder("tavri-audio");
  const auto valid = Wav(2, 8000, Sine(600, 440, 8000, 20000));
  const std::string path = (folder.Path() / "mutant.wav").string();
  std::mt19937 random(20261217);
  int opened = 0, failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = valid;
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      const std::size_t at = random() % 4 != 0 ? random() % 44 : random() % bytes.size();
      bytes[at] = static_cast<char>(random() % 3 == 0 ? bytes[at] ^ (1 << (random() % 8)) : random());
    }
    if (random() % 5 == 0) bytes.resize(random() % bytes.size());
    Write(path, bytes);
    AudioFileError error;
    auto reader = AudioFileReader::Open(path, MixChannels, error);
    if (!reader) {
      ++failed;
      ASSERT_EQ(error.Message.rfind(path + ": ", 0), 0U) << error.Message;
      continue;
    }
    ++opened;
    const auto samples = ReadAll(*reader, 256);
    ASSERT_LE(static_cast<std::int64_t>(samples.size()), reader->Info().Frames);
    if (reader->Error()) {
      ASSERT_EQ(reader->Error()->Message.rfind(path + ": ", 0), 0U);
    } else {
      ASSERT_EQ(static_cast<std::int64_t>(samples.size()), reader->Info().Frames);
    }
  }
  EXPECT_GT(opened, 100);
  EXPECT_GT(failed, 100);
}

}  // namespace
}  // namespace tavri
