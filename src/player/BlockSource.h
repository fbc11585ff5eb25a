#pragma once
// BlockSource: an audio file read as the analyser's 512-sample blocks, mono
// (channels mixed, or one of them chosen), at the file's own rate, with a
// block position that can be moved either way. The last block is filled up with silence.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/AnalyserState.h"
#include "recording/AudioFileReader.h"

namespace tavri {

using SampleBlock = std::array<std::int16_t, BufferSamples>;

class BlockSource {
 public:
  // The source at block 0, or nullptr with *error set (message "<path>:
  // <reason>").
  // channel: 0-based, or MixChannels.
  static std::unique_ptr<BlockSource> Open(const std::string& path, AudioFileError& error, int channel = MixChannels);

  const std::string& Path() const { return path_; }
  std::uint32_t Rate() const { return static_cast<std::uint32_t>(reader_->Info().SampleRate); }
  std::int64_t Frames() const { return reader_->Info().Frames; }
  int Channels() const { return reader_->Info().Channels; }
  // The channel read (0-based), or MixChannels.
  int Channel() const { return channel_; }
  // Blocks of the whole file, the last one possibly partial.
  std::int64_t Blocks() const { return (Frames() + BufferSamples - 1) / BufferSamples; }
  // The next block Read() returns, 0..Blocks().
  std::int64_t Position() const { return position_; }

  // Reads the block at Position() into `block` and moves on. false at the
  // end, or when the file broke off (Error() then says how); a block cut
  // short by the end of the file is completed with zeros.
  bool Read(SampleBlock& block);
  // Moves to `block` (0..Blocks()). Backwards the file is opened again (the
  // reader only reads on); a file that can no longer be opened sets Error().
  bool Seek(std::int64_t block);
  // Reads `channel` (0-based, below Channels(); or MixChannels) from the
  // block at Position() on: the file is opened again there. false, with
  // Error() set, when it can no longer be opened.
  bool SetChannel(int channel);
  const std::optional<AudioFileError>& Error() const { return error_; }

 private:
  BlockSource(std::string path, std::unique_ptr<AudioFileReader> reader, int channel);
  // The reader opened again at block 0; false with Error() set.
  bool Reopen();

  std::string path_;
  int channel_;
  std::unique_ptr<AudioFileReader> reader_;
  std::int64_t position_ = 0;
  std::optional<AudioFileError> error_;
};

}  // namespace tavri
