// The audio file writer: its files read back by our reader and by sox (an
// independent decoder) with the samples written; a missing folder, a path
// through a file and a full disk (a tiny tmpfs, where the test may mount
// one) give "<path>: <reason>" and leave a file of what was written (a WAV
// whole and valid; a FLAC read up to its last, cut frame).

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "recording/AudioFileReader.h"
#include "recording/AudioFileWriter.h"
#include "support/TempFolder.h"

namespace tavri {
namespace {

// A tone with noise reaching both full-scale ends.
std::vector<std::int16_t> Signal(std::size_t count, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-2000, 2000);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double tone = 30000.0 * std::sin(2.0 * 3.14159265358979 * 1000.0 * static_cast<double>(i) / 8000.0);
    samples[i] = static_cast<std::int16_t>(std::clamp<int>(static_cast<int>(tone) + noise(random), -32768, 32767));
  }
  if (count > 1) {
    samples[0] = -32768;
    samples[1] = 32767;
  }
  return samples;
}

// Standard output of `command`.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// The file's samples as sox decodes them (16-bit signed, host order).
std::vector<std::int16_t> SoxSamples(const std::filesystem::path& file) {
  const std::string raw = Output("sox '" + file.string() + "' -t raw -e signed -b 16 -L - 2>/dev/null");
  std::vector<std::int16_t> samples(raw.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                           (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  return samples;
}

// `clean`: the file must end cleanly (a FLAC cut by a full disk ends in a
// broken frame, read up to it).
std::vector<std::int16_t> ReaderSamples(const std::filesystem::path& file, AudioFileInfo* info = nullptr,
                                        bool clean = true) {
  AudioFileError error;
  auto reader = AudioFileReader::Open(file.string(), 0, error);
  EXPECT_NE(reader, nullptr) << error.Message;
  if (!reader) return {};
  if (info) *info = reader->Info();
  std::vector<std::int16_t> samples, block(1000);
  while (const std::size_t got = reader->Read(block)) samples.insert(samples.end(), block.begin(), block.begin() + got);
  if (clean) {
    EXPECT_FALSE(reader->Error()) << reader->Error()->Message;
  }
  return samples;
}

TEST(AudioFileWriter, FilesReadBackByOurReaderAndBySox) {
  test::TempFolder folder("tavri-writer");
  const std::vector<std::int16_t> samples = Signal(20000);
  for (const auto& [format, rate, type] :
       {std::tuple{AudioFileFormat::Wav, 11025, "wav"}, std::tuple{AudioFileFormat::Flac, 48000, "flac"}}) {
    SCOPED_TRACE(type);
    const auto path = folder.Path() / (std::string("out.") + type);
    std::string error;
    auto writer = AudioFileWriter::Create(path, rate, format, error);
    ASSERT_NE(writer, nullptr) << error;
    // Uneven blocks, an empty one among them.
    for (std::size_t at = 0, block = 1; at < samples.size(); at += block, block = block * 3 + 1) {
      const std::size_t n = std::min(block, samples.size() - at);
      ASSERT_TRUE(writer->Append({samples.data() + at, n}));
      ASSERT_TRUE(writer->Append({}));
    }
    ASSERT_TRUE(writer->Flush());
    EXPECT_EQ(writer->Frames(), 20000);
    // Valid before Close: another program reads the WAV whole while it is
    // open; the FLAC encoder still holds its last block, the rest reads.
    const std::vector<std::int16_t> early = SoxSamples(path);
    if (format == AudioFileFormat::Wav) {
      EXPECT_EQ(early, samples);
    } else {
      EXPECT_GE(early.size(), samples.size() - 8192);
      EXPECT_TRUE(std::equal(early.begin(), early.end(), samples.begin()));
    }
    ASSERT_TRUE(writer->Close());
    EXPECT_EQ(writer->Bytes(), static_cast<std::int64_t>(std::filesystem::file_size(path)));
    if (format == AudioFileFormat::Wav) {
      EXPECT_EQ(writer->Bytes(), 44 + 2 * 20000);
    }
    EXPECT_FALSE(writer->Append(samples)) << "a closed file takes no more";

    AudioFileInfo info;
    EXPECT_EQ(ReaderSamples(path, &info), samples);
    EXPECT_EQ(info.SampleRate, rate);
    EXPECT_EQ(info.Channels, 1);
    EXPECT_EQ(SoxSamples(path), samples);
    EXPECT_EQ(Output("soxi -t '" + path.string() + "'"), std::string(type) + "\n");
    EXPECT_EQ(Output("soxi -r '" + path.string() + "'"), std::to_string(rate) + "\n");
    EXPECT_EQ(Output("soxi -c '" + path.string() + "'"), "1\n");
    EXPECT_EQ(Output("soxi -b '" + path.string() + "'"), "16\n");
    EXPECT_EQ(Output("soxi -s '" + path.string() + "'"), "20000\n");
    // sox's own statistics: the full-scale ends written at the start.
    const std::string stat = Output("sox '" + path.string() + "' -n stat 2>&1");
    EXPECT_NE(stat.find("Maximum amplitude:     0.999969"), std::string::npos) << stat;
    EXPECT_NE(stat.find("Minimum amplitude:    -1.000000"), std::string::npos) << stat;
  }
}

TEST(AudioFileWriter, FolderThatCannotTakeTheFileIsReportedWithNameAndReason) {
  test::TempFolder folder("tavri-writer");
  std::ofstream(folder.Path() / "plain") << "x";
  for (const auto& path : {folder.Path() / "missing" / "a.wav", folder.Path() / "plain" / "a.wav"}) {
    std::string error;
    EXPECT_EQ(AudioFileWriter::Create(path, 8000, AudioFileFormat::Wav, error), nullptr);
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), path.string().size() + 2) << "a reason follows the name";
  }
  // A folder itself as the file.
  std::string error;
  EXPECT_EQ(AudioFileWriter::Create(folder.Path(), 8000, AudioFileFormat::Flac, error), nullptr);
  EXPECT_EQ(error.rfind(folder.Path().string() + ": ", 0), 0u) << error;
}

// A tmpfs of 64 KiB (mounting needs root; skipped without).
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount(folder_.Path().c_str());
  }
  test::TempFolder folder_{"tavri-full"};
  bool mounted_ = false;
};

TEST_F(FullDisk, WriteErrorClosesAValidFileOfWhatWasWritten) {
  for (const auto& [format, name] :
       {std::pair{AudioFileFormat::Wav, "full.wav"}, std::pair{AudioFileFormat::Flac, "full.flac"}}) {
    SCOPED_TRACE(name);
    const auto path = folder_.Path() / name;
    std::string error;
    auto writer = AudioFileWriter::Create(path, 8000, format, error);
    ASSERT_NE(writer, nullptr) << error;
    const std::vector<std::int16_t> samples = Signal(400000, 11);
    bool failed = false;
    for (std::size_t at = 0; at < samples.size() && !failed; at += 4000)
      failed = !writer->Append({samples.data() + at, 4000}) || !writer->Flush();
    ASSERT_TRUE(failed) << "64 KiB cannot hold 800 kB";
    ASSERT_TRUE(writer->Error());
    EXPECT_EQ(writer->Error()->rfind(path.string() + ": ", 0), 0u) << *writer->Error();
    EXPECT_NE(writer->Error()->find("No space left on device"), std::string::npos) << *writer->Error();
    EXPECT_FALSE(writer->IsOpen());
    EXPECT_FALSE(writer->Close());
    // What was written reads back, and is the start of the signal.
    const std::vector<std::int16_t> back = SoxSamples(path);
    ASSERT_GT(back.size(), 4000u);
    EXPECT_LE(static_cast<std::int64_t>(back.size()), writer->Frames());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), samples.begin()));
    EXPECT_EQ(ReaderSamples(path, nullptr, format == AudioFileFormat::Wav), back);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace tavri
