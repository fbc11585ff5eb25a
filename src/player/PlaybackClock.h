#pragma once
// PlaybackClock: which of a file's 512-sample blocks are due to be fed to
// the analyser, from the milliseconds elapsed on a steady clock the caller
// reads. It holds no timer and reads no clock of its own, so every case
// (speed, pause, seek, loop, a stalled event loop) is a plain function of
// the times it is given.
//
// Block b is due once (now - anchorMs) * rate * speed / 1000 samples have
// passed since the block at the anchor, i.e. the file runs at `speed` times
// its own rate. Fastest: one block whenever asked while playing, as soon as
// the caller is free again.

#include <cstdint>
#include <string>

namespace tavri {

// Speed 0: as fast as the caller can take the blocks.
constexpr int FastestSpeed = 0;

class PlaybackClock {
 public:
  // A file of `blocks` blocks (the last one possibly partial) at `rate`
  // samples per second; paused at block 0, speed 1, no loop. A rate of 0
  // makes nothing ever due but at the fastest speed.
  PlaybackClock(std::int64_t blocks, std::uint32_t rate);

  // Starts or resumes at `nowMs`: the next block is due at once.
  void Play(std::int64_t nowMs);
  // Keeps the position; nothing is due while paused.
  void Pause();
  bool Playing() const { return playing_; }

  // 1, 2, 4 (times the file's rate) or FastestSpeed. Applies from `nowMs`
  // on: the blocks due so far at the old speed stay due.
  void SetSpeed(int speed, std::int64_t nowMs);
  int Speed() const { return speed_; }
  // With Loop the file starts again at block 0 after its last block; without
  // it playback pauses there.
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Moves to `block` (limited to 0..Blocks()); the next block is due at once
  // when playing.
  void Seek(std::int64_t block, std::int64_t nowMs);

  // How many blocks from Position() are due at `nowMs`: none while paused;
  // at most the blocks left before the end; at most MaxCatchUpBlocks, and a
  // clock further behind than that (an event loop held up) is moved on, so
  // the file plays later rather than in one burst or with a gap.
  std::int64_t Due(std::int64_t nowMs);
  // After the caller fed `count` blocks (at most Due()): the position moves
  // on; at the end it wraps to 0 with Loop, or pauses there without.
  void Advance(std::int64_t count);

  // The next block to feed, 0..Blocks(); Blocks() at the end.
  std::int64_t Position() const { return position_; }
  std::int64_t Blocks() const { return blocks_; }
  bool AtEnd() const { return position_ >= blocks_; }

  // More blocks than this are never due at once (about 0.2 s at 48000 Hz).
  static constexpr std::int64_t MaxCatchUpBlocks = 20;

 private:
  // Blocks passed at the speed since the anchor, at `nowMs`.
  std::int64_t PassedSinceAnchor(std::int64_t nowMs) const;
  void Anchor(std::int64_t nowMs);

  std::int64_t blocks_;
  std::uint32_t rate_;
  int speed_ = 1;
  bool loop_ = false;
  bool playing_ = false;
  std::int64_t position_ = 0;
  std::int64_t anchorMs_ = 0;     // time at which anchorBlock_ was due
  std::int64_t anchorBlock_ = 0;  // position at the anchor, may run ahead of position_ by a loop
};

// "M:SS.t": a play time of `samples` at `rate`, cut to tenths of a second
// ("0:12.3", "4:05.0", "61:01.5"). Rate 0 reads "0:00.0".
std::string PlayTimeText(std::int64_t samples, std::uint32_t rate);

}  // namespace tavri
