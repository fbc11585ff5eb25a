#include "player/PlaybackClock.h"

#include <algorithm>
#include <cstdio>

#include "core/AnalyserState.h"

namespace tavri {

PlaybackClock::PlaybackClock(std::int64_t blocks, std::uint32_t rate)
    : blocks_(std::max<std::int64_t>(blocks, 0)), rate_(rate) {}

void PlaybackClock::Play(std::int64_t nowMs) {
  if (AtEnd()) position_ = 0;  // Play at the end starts again
  playing_ = true;
  Anchor(nowMs);
}

void PlaybackClock::Pause() {
  playing_ = false;
}

void PlaybackClock::SetSpeed(int speed, std::int64_t nowMs) {
  if (speed == speed_) return;
  if (speed_ == FastestSpeed || speed == FastestSpeed) {
    Anchor(nowMs);
  } else {
    // The blocks due by now stay due; the new speed counts from here.
    anchorBlock_ += PassedSinceAnchor(nowMs);
    anchorMs_ = nowMs;
  }
  speed_ = speed;
}

void PlaybackClock::Seek(std::int64_t block, std::int64_t nowMs) {
  position_ = std::clamp<std::int64_t>(block, 0, blocks_);
  Anchor(nowMs);
}

std::int64_t PlaybackClock::Due(std::int64_t nowMs) {
  if (!playing_ || AtEnd()) return 0;
  if (speed_ == FastestSpeed) return 1;
  // Blocks numbered below `count` are due: the anchor's block at once, then
  // one more every 512 samples at the speed.
  std::int64_t due = anchorBlock_ + 1 + PassedSinceAnchor(nowMs) - position_;
  if (due > MaxCatchUpBlocks) {
    anchorBlock_ = position_ + MaxCatchUpBlocks - 1;
    anchorMs_ = nowMs;
    due = MaxCatchUpBlocks;
  }
  return std::clamp<std::int64_t>(due, 0, blocks_ - position_);
}

void PlaybackClock::Advance(std::int64_t count) {
  position_ = std::min(position_ + std::max<std::int64_t>(count, 0), blocks_);
  if (!AtEnd()) return;
  if (loop_ && blocks_ > 0) {
    // The first block follows the last one as the next block would have.
    position_ = 0;
    anchorBlock_ -= blocks_;
  } else {
    playing_ = false;
  }
}

std::int64_t PlaybackClock::PassedSinceAnchor(std::int64_t nowMs) const {
  const std::int64_t elapsed = std::max<std::int64_t>(nowMs - anchorMs_, 0);
  return elapsed * rate_ * speed_ / (1000 * std::int64_t{BufferSamples});
}

void PlaybackClock::Anchor(std::int64_t nowMs) {
  anchorMs_ = nowMs;
  anchorBlock_ = position_;
}

std::string PlayTimeText(std::int64_t samples, std::uint32_t rate) {
  const std::int64_t tenths = rate > 0 ? std::max<std::int64_t>(samples, 0) * 10 / rate : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace tavri
