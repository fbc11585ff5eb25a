/*
 * Wraps a forward-only AudioFileReader with a block position: Read moves on one block, Seek skips
 * forward or reopens at block 0 to go back, and the first reader error is kept and stops later
 * calls.
 */
#include "player/BlockSource.h"

#include <algorithm>

namespace tavri {

std::unique_ptr<BlockSource> BlockSource::Open(const std::string& path, AudioFileError& error, int channel) {
  auto reader = AudioFileReader::Open(path, channel, error);
  if (!reader) return nullptr;
  return std::unique_ptr<BlockSource>(new BlockSource(path, std::move(reader), channel));
}

BlockSource::BlockSource(std::string path, std::unique_ptr<AudioFileReader> reader, int channel)
    : path_(std::move(path)), channel_(channel), reader_(std::move(reader)) {}

bool BlockSource::Reopen() {
  AudioFileError error;
  auto reopened = AudioFileReader::Open(path_, channel_, error);
  if (!reopened) {
    error_ = error;
    return false;
  }
  reader_ = std::move(reopened);
  position_ = 0;
  return true;
}

bool BlockSource::SetChannel(int channel) {
  if (error_) return false;
  // The block is saved first because Reopen resets position_ to 0.
  const std::int64_t at = position_;
  channel_ = channel;
  return Reopen() && Seek(at);
}

bool BlockSource::Read(SampleBlock& block) {
  if (error_ || position_ >= Blocks()) return false;
  const std::size_t got = reader_->Read(block);
  // A short read is an error only when the reader reports one; otherwise it is the end of the
  // file.
  if (got < block.size() && reader_->Error()) {
    error_ = reader_->Error();
    return false;
  }
  if (got == 0) return false;
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.end(), std::int16_t{0});
  ++position_;
  return true;
}

bool BlockSource::Seek(std::int64_t block) {
  if (error_) return false;
  block = std::clamp<std::int64_t>(block, 0, Blocks());
  if (block < position_ && !Reopen()) return false;
  // E.g. from block 2 to block 5, 3 × BufferSamples frames are skipped; after a reopen the count
  // starts from 0.
  const std::int64_t frames = (block - position_) * BufferSamples;
  const std::int64_t skipped = reader_->Skip(frames);
  position_ = block;
  if (skipped < frames && reader_->Error()) {
    error_ = reader_->Error();
    return false;
  }
  return true;
}

}  // namespace tavri
