#include "settings/ConfigFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/SettingsRecords.h"
#include "support/TempFolder.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

constexpr SliderMaxima Maxima{100, 100, 100};

// Records compare through their file bytes, which cover every field.
void ExpectSameRecord(const TSpecData& actual, const TSpecData& expected) {
  EXPECT_EQ(EncodeSpecData(actual), EncodeSpecData(expected));
}

class ConfigFileTest : public ::testing::Test {
 protected:
  // Writes the configuration file, or `file`, checking that the write worked.
  void WriteBytes(const Bytes& bytes) { WriteBytes(bytes, file_); }
  static void WriteBytes(const Bytes& bytes, const fs::path& file) { ASSERT_TRUE(tavri::WriteBytes(file, bytes)); }
  // Every entry of the folder other than the configuration file itself.
  std::vector<fs::path> Strays() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path() != file_) found.push_back(entry.path());
    }
    return found;
  }

  test::TempFolder folder_{"tavri-config"};
  const fs::path dir_ = folder_.Path();
  const fs::path file_ = dir_ / "tavri.cfg";
};

TEST_F(ConfigFileTest, RoundTripGivesTheSameRecordInExactlyFiftySixBytes) {
  const TSpecData written = SampleRecord();
  WriteSpecData(written, file_);
  EXPECT_EQ(ReadBytes(file_), RecordBytes(written));
  EXPECT_TRUE(Strays().empty());

  TSpecData read;
  EXPECT_EQ(ReadSpecData(read, file_, Maxima), 0);
  ExpectSameRecord(read, written);
}

TEST_F(ConfigFileTest, LongerFileUsesTheFirstRecordAndIsRewrittenAsOne) {
  const TSpecData first = SampleRecord();
  Bytes bytes = RecordBytes(first);
  Bytes second = RecordBytes(TSpecData{});
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.push_back(0xAB);  // 113 bytes
  WriteBytes(bytes);

  TSpecData read;
  ASSERT_EQ(ReadSpecData(read, file_, Maxima), 0);
  ExpectSameRecord(read, first);

  WriteSpecData(read, file_);
  EXPECT_EQ(ReadBytes(file_), RecordBytes(first));
}

TEST_F(ConfigFileTest, MissingShortOrUnreadableFileFailsAndKeepsTheTarget) {
  const TSpecData before = SampleRecord();
  const Bytes full = RecordBytes(TSpecData{});

  TSpecData target = before;
  EXPECT_NE(ReadSpecData(target, file_, Maxima), 0) << "missing";
  ExpectSameRecord(target, before);

  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{55}}) {
    SCOPED_TRACE(size);
    WriteBytes(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)));
    target = before;
    EXPECT_NE(ReadSpecData(target, file_, Maxima), 0);
    ExpectSameRecord(target, before);
  }

  // A folder in the file's place opens but cannot be read.
  const fs::path folder = dir_ / "folder.cfg";
  fs::create_directory(folder);
  target = before;
  EXPECT_NE(ReadSpecData(target, folder, Maxima), 0) << "folder";
  ExpectSameRecord(target, before);
}

TEST_F(ConfigFileTest, GainsAndAveragingAreLimitedFromAboveOnly) {
  struct Row {
    std::uint16_t stored;
    std::uint16_t expected;
  };
  const Row rows[] = {{0, 0}, {1, 1}, {100, 100}, {101, 100}, {150, 100}, {65535, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    TSpecData stored = SampleRecord();
    stored.SpecGainPos = row.stored;
    stored.WaveGainPos = row.stored;
    stored.AvgCount = row.stored;
    WriteBytes(RecordBytes(stored));

    TSpecData read;
    ASSERT_EQ(ReadSpecData(read, file_, Maxima), 0);
    EXPECT_EQ(read.SpecGainPos, row.expected);
    EXPECT_EQ(read.WaveGainPos, row.expected);
    EXPECT_EQ(read.AvgCount, row.expected);
  }
}

TEST_F(ConfigFileTest, LimitsApplyToTheKeptTargetWhenTheReadFails) {
  TSpecData target;
  target.SpecGainPos = 150;
  target.WaveGainPos = 7;
  target.AvgCount = 300;
  EXPECT_NE(ReadSpecData(target, file_, SliderMaxima{100, 5, 50}), 0);
  EXPECT_EQ(target.SpecGainPos, 100);
  EXPECT_EQ(target.WaveGainPos, 5);
  EXPECT_EQ(target.AvgCount, 50);
}

TEST_F(ConfigFileTest, FailedWriteIsSilentAndLeavesNothingBehind) {
  // The folder cannot be created: a plain file stands in its way.
  const fs::path blocker = dir_ / "blocker";
  std::ofstream(blocker).put('x');
  WriteSpecData(SampleRecord(), blocker / "tavri.cfg");
  EXPECT_TRUE(fs::is_regular_file(blocker));

  // The rename cannot replace a non-empty folder in the file's place: the
  // folder stays and the temporary file is removed again.
  fs::create_directories(file_ / "inside");
  WriteSpecData(SampleRecord(), file_);
  EXPECT_TRUE(fs::is_directory(file_ / "inside"));
  std::vector<fs::path> strays = Strays();
  std::erase(strays, blocker);
  EXPECT_TRUE(strays.empty()) << strays.front();
}

TEST_F(ConfigFileTest, WriteCreatesMissingFolders) {
  const fs::path nested = dir_ / "a" / "b" / "tavri.cfg";
  WriteSpecData(SampleRecord(), nested);
  EXPECT_EQ(fs::file_size(nested), SpecDataSize);
}

// Many random and truncated files: reading never fails for a whole record and
// always fails (keeping the target) for less; the limits always hold; and
// whatever was read is written back as exactly one record.
TEST_F(ConfigFileTest, RandomFilesReadSafelyAndWriteBackAsOneRecord) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 3 * SpecDataSize);
  std::uniform_int_distribution<int> maximum(0, 0xFFFF);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    Bytes bytes(length(random));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    // Mostly the real maxima; sometimes others, to exercise the comparison.
    const SliderMaxima maxima = i % 4 != 0 ? Maxima
                                           : SliderMaxima{static_cast<std::uint16_t>(maximum(random)),
                                                          static_cast<std::uint16_t>(maximum(random)),
                                                          static_cast<std::uint16_t>(maximum(random))};
    SpecDataBytes priorBytes{};
    for (auto& b : priorBytes) b = static_cast<std::uint8_t>(byte(random));
    const TSpecData prior = DecodeSpecData(priorBytes);
    // A new file for each case: rewriting one file in place makes the file
    // system flush it every time, which is slow.
    const fs::path file = dir_ / ("case-" + std::to_string(i));
    WriteBytes(bytes, file);

    TSpecData target = prior;
    const int result = ReadSpecData(target, file, maxima);

    TSpecData expected = prior;
    if (bytes.size() >= SpecDataSize) {
      SpecDataBytes first{};
      std::copy_n(bytes.begin(), SpecDataSize, first.begin());
      expected = DecodeSpecData(first);
      ASSERT_EQ(result, 0);
    } else {
      ASSERT_NE(result, 0);
    }
    expected.SpecGainPos = std::min(expected.SpecGainPos, maxima.specGain);
    expected.WaveGainPos = std::min(expected.WaveGainPos, maxima.waveGain);
    expected.AvgCount = std::min(expected.AvgCount, maxima.avg);
    ExpectSameRecord(target, expected);

    // Each write waits for the disk; a sample of the cases suffices.
    if (i % 100 == 0) {
      WriteSpecData(target, file);
      ASSERT_EQ(ReadBytes(file), RecordBytes(target));
    }
  }
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().rfind("case-", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace tavri
