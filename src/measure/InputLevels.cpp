#include "measure/InputLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Numeric.h"

namespace tavri {

namespace {

constexpr Extended FullScale = 32768;

}  // namespace

double SampleDbfs(double amplitude) {
  if (amplitude <= 0) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(20 * std::log10(static_cast<Extended>(amplitude) / FullScale));
}

void LevelMeter::Reset(double sampleRate) {
  blocks_.clear();
  inWindow_ = 0;
  window_ = std::max<long long>(1, Round(static_cast<Extended>(sampleRate) * LevelWindowS));
  clips_ = 0;
  lastClipMs_.reset();
}

void LevelMeter::Add(const std::int16_t* samples, int count, std::int64_t ms) {
  if (count <= 0) return;
  Block block{.count = count};
  Extended squares = 0;
  int clips = 0;
  for (int i = 0; i < count; ++i) {
    const int s = samples[i];
    block.peak = std::max(block.peak, std::abs(s));
    squares += static_cast<Extended>(s) * s;
    if (s == -32768 || s == 32767) ++clips;
  }
  block.squares = static_cast<double>(squares);
  if (clips > 0) {
    clips_ += clips;
    lastClipMs_ = ms;
  }
  blocks_.push_back(block);
  inWindow_ += count;
  // Whole buffers leave the window once the rest still fill it.
  while (blocks_.size() > 1 && inWindow_ - blocks_.front().count >= window_) {
    inWindow_ -= blocks_.front().count;
    blocks_.pop_front();
  }
}

InputLevels LevelMeter::Levels(std::int64_t ms) const {
  InputLevels levels;
  levels.Clips = clips_;
  levels.Clipping = lastClipMs_ && ms - *lastClipMs_ < ClipHoldMs;
  if (inWindow_ == 0) return levels;
  int peak = 0;
  Extended squares = 0;
  for (const Block& b : blocks_) {
    peak = std::max(peak, b.peak);
    squares += b.squares;
  }
  levels.PeakDbfs = SampleDbfs(peak);
  levels.RmsDbfs = SampleDbfs(static_cast<double>(std::sqrt(squares / inWindow_)));
  return levels;
}

}  // namespace tavri
