// A file read as 512-sample blocks: blocks in order, the last one filled up
// with silence, seeks either way (backwards by opening the file again), a
// channel chosen mid-file, a file cut short, a file gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "player/BlockSource.h"
#include "recording/AudioFileWriter.h"
#include "support/TempFolder.h"

namespace tavri {
namespace {

// 1300 is 2 × 512 + 276, so Blocks() is 3 and the last block carries 236 samples of silent
// padding.
constexpr int Frames = 1300;  // two whole blocks and 276 samples

// Each test gets a fresh mono 16000 Hz WAV in its own temporary folder, so tests that cut or
// delete the file leave the others alone.
class BlockSourceTest : public ::testing::Test {
 protected:
  BlockSourceTest() {
    std::vector<std::int16_t> ramp(Frames);
    // The ramp starts at 1, not 0, so no real sample can be mistaken for the zero padding after
    // the end.
    std::iota(ramp.begin(), ramp.end(), std::int16_t{1});
    std::string error;
    auto writer = AudioFileWriter::Create(Path(), 16000, AudioFileFormat::Wav, error);
    // EXPECT in the constructor: if the writer fails, the tests go on and fail at Open instead.
    EXPECT_NE(writer, nullptr) << error;
    if (writer) {
      writer->Append(ramp);
      // Closed here so the file is complete before any test opens it.
      writer->Close();
    }
  }
  std::filesystem::path Path() const { return folder.Path() / "ramp.wav"; }

  // A member initialised before the constructor body runs, which is what lets Path() be used
  // there.
  test::TempFolder folder{"tavri-player"};
};

// Block `index` of the ramp: sample n of the file holds n + 1, silence after.
void ExpectRampBlock(const SampleBlock& block, int index) {
  for (int i = 0; i < BufferSamples; ++i) {
    // For example, block 2 at i = 275 gives n = 1299 and expects 1300, while i = 276 gives n =
    // 1300 and expects 0.
    const int n = index * BufferSamples + i;
    // ASSERT returns from this helper at the first wrong sample, so a bad block reports once, not
    // 512 times.
    ASSERT_EQ(block[i], n < Frames ? n + 1 : 0) << "block " << index << ", sample " << i;
  }
}

TEST_F(BlockSourceTest, ReadsBlocksInOrderAndFillsTheLastWithSilence) {
  AudioFileError error;
  auto source = BlockSource::Open(Path().string(), error);
  ASSERT_NE(source, nullptr) << error.Message;
  EXPECT_EQ(source->Rate(), 16000u);
  EXPECT_EQ(source->Blocks(), 3);
  SampleBlock block;
  for (int index = 0; index < 3; ++index) {
    ASSERT_TRUE(source->Read(block));
    ExpectRampBlock(block, index);
  }
  // After the last block Read returns false without setting Error(). That is how the end of the
  // file differs from a failed read.
  EXPECT_FALSE(source->Read(block));
  EXPECT_FALSE(source->Error());
  // Position counts blocks read and stays at Blocks() once the end is reached.
  EXPECT_EQ(source->Position(), 3);
}

TEST_F(BlockSourceTest, SeeksForwardAndBackward) {
  AudioFileError error;
  auto source = BlockSource::Open(Path().string(), error);
  ASSERT_NE(source, nullptr);
  SampleBlock block;
  // Each Read moves the position on by one. So 0 goes back from 3, the first 1 lands on the
  // current place, the second 1 goes back from 2, 3 is the end where Read fails, and the last 0
  // leaves the end.
  for (const int to : {2, 0, 1, 1, 3, 0}) {
    ASSERT_TRUE(source->Seek(to));
    EXPECT_EQ(source->Position(), to);
    if (to < 3) {
      ASSERT_TRUE(source->Read(block));
      ExpectRampBlock(block, to);
    } else {
      EXPECT_FALSE(source->Read(block));
    }
  }
  // A seek past the end succeeds and clamps to Blocks(), which is 3.
  ASSERT_TRUE(source->Seek(99));
  EXPECT_EQ(source->Position(), 3);
}

// A stereo file, sox merging the ramp (left) and its negative (right): mixed
// the two cancel; a channel chosen mid-file reads on from the same block,
// and a seek back keeps the channel.
TEST_F(BlockSourceTest, AChannelChosenMidFileReadsOnFromTheSameBlock) {
  // The right channel holds the negated ramp, so mixing the two gives exact zeros and each channel
  // can be told apart by its sign.
  std::vector<std::int16_t> negative(Frames);
  for (int n = 0; n < Frames; ++n) negative[n] = static_cast<std::int16_t>(-(n + 1));
  std::string written;
  auto writer = AudioFileWriter::Create(folder.Path() / "negative.wav", 16000, AudioFileFormat::Wav, written);
  ASSERT_NE(writer, nullptr) << written;
  writer->Append(negative);
  writer->Close();
  const auto stereo = folder.Path() / "stereo.wav";
  // sox -M merges the two mono files into one stereo file with the ramp as channel 0; stderr is
  // folded into the output.
  const std::string command = "sox -M '" + Path().string() + "' '" + (folder.Path() / "negative.wav").string() + "' '" +
                              stereo.string() + "' 2>&1";
  // This needs sox on the path; a non-zero exit fails here rather than later at Open.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  AudioFileError error;
  auto source = BlockSource::Open(stereo.string(), error);
  ASSERT_NE(source, nullptr) << error.Message;
  EXPECT_EQ(source->Channels(), 2);
  // A multi-channel file starts in MixChannels mode, so block 0 sums n + 1 and -(n + 1) to zero.
  EXPECT_EQ(source->Channel(), MixChannels);
  SampleBlock block;
  ASSERT_TRUE(source->Read(block));
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::int16_t s) { return s == 0; }));

  // Choosing a channel after one block keeps Position at 1. The next Read gives block 1 of the
  // left channel rather than starting over.
  ASSERT_TRUE(source->SetChannel(0));
  EXPECT_EQ(source->Position(), 1);
  ASSERT_TRUE(source->Read(block));
  ExpectRampBlock(block, 1);

  ASSERT_TRUE(source->SetChannel(1));
  ASSERT_TRUE(source->Read(block));
  for (int i = 0; i < BufferSamples; ++i) {
    // In block 2 of the right channel, samples past frame 1299 are still plain silence.
    const int n = 2 * BufferSamples + i;
    ASSERT_EQ(block[i], n < Frames ? -(n + 1) : 0) << i;
  }
  ASSERT_TRUE(source->Seek(1));
  ASSERT_TRUE(source->Read(block));
  // After seeking back, block 1 starts at sample 512, whose right-channel value is -513. The
  // channel choice survived the reopen.
  EXPECT_EQ(block[0], -(BufferSamples + 1));
}

TEST_F(BlockSourceTest, AFileCutShortStopsWithItsError) {
  // Open still succeeds on the shortened file; the loss only shows while reading.
  std::filesystem::resize_file(Path(), std::filesystem::file_size(Path()) - 600);
  AudioFileError error;
  auto source = BlockSource::Open(Path().string(), error);
  ASSERT_NE(source, nullptr) << error.Message;
  SampleBlock block;
  int blocks = 0;
  while (source->Read(block)) ExpectRampBlock(block, blocks++);
  ASSERT_TRUE(source->Error());
  EXPECT_NE(source->Error()->Message.find(Path().string()), std::string::npos) << source->Error()->Message;
  // The block that fails is not delivered: Read returns false and Error() is set, naming the file.
  EXPECT_LT(blocks, 3);
}

TEST_F(BlockSourceTest, AFileGoneBeforeASeekBackSaysSo) {
  AudioFileError error;
  auto source = BlockSource::Open(Path().string(), error);
  ASSERT_NE(source, nullptr);
  SampleBlock block;
  ASSERT_TRUE(source->Read(block));
  std::filesystem::remove(Path());
  // Seeking back reopens the file. With the file removed, the seek fails with CannotOpen even
  // though the source was open.
  EXPECT_FALSE(source->Seek(0));
  ASSERT_TRUE(source->Error());
  EXPECT_EQ(source->Error()->Cause, AudioFileError::Kind::CannotOpen);
  // Once the error is set, Read keeps returning false.
  EXPECT_FALSE(source->Read(block));

  EXPECT_EQ(BlockSource::Open(Path().string(), error), nullptr);
  EXPECT_EQ(error.Cause, AudioFileError::Kind::CannotOpen);
}

}  // namespace
}  // namespace tavri
