#include "measure/InputLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/Numeric.h"

namespace tavri {

namespace {

constexpr Extended FullScale = 32768;
// The RMS level's uncertainty is stated no finer than the hundredths of a dB
// the log and the export write the levels to: 0.03 is the least that
// UncertainText writes with two decimals (0.01 and 0.02 keep two digits).
constexpr double RmsSigmaFloorDb = 0.03;
// dB per relative change of a power, 10 / ln 10.
constexpr Extended DbPerRelativePower = 10 / 2.302585092994045684L;

}  // namespace

double SampleDbfs(double amplitude) {
  if (amplitude <= 0) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(20 * std::log10(static_cast<Extended>(amplitude) / FullScale));
}

void LevelMeter::Reset(double sampleRate) {
  blocks_.clear();
  inWindow_ = 0;
  window_ = std::max<long long>(1, Round(static_cast<Extended>(sampleRate) * LevelWindowS));
  chunk_ = static_cast<int>(std::max<long long>(1, window_ / LevelChunks));
  clips_ = 0;
  lastClipMs_.reset();
}

void LevelMeter::Add(const std::int16_t* samples, int count, std::int64_t ms) {
  if (count <= 0) return;
  Block block{.count = count};
  // Chunks of equal length, as near chunk_ as the buffer allows.
  block.chunks = std::max(1, static_cast<int>(Round(static_cast<Extended>(count) / chunk_)));
  Extended squares = 0, squares2 = 0, cross = 0, counts2 = 0;
  int clips = 0;
  for (int j = 0, i = 0; j < block.chunks; ++j) {
    const int end = static_cast<int>(static_cast<long long>(count) * (j + 1) / block.chunks);
    const int n = end - i;
    Extended chunk = 0;
    for (; i < end; ++i) {
      const int s = samples[i];
      block.peak = std::max(block.peak, std::abs(s));
      chunk += static_cast<Extended>(s) * s;
      if (s == -32768 || s == 32767) ++clips;
    }
    squares += chunk;
    squares2 += chunk * chunk;
    cross += chunk * n;
    counts2 += static_cast<Extended>(n) * n;
  }
  block.squares = static_cast<double>(squares);
  block.chunkSquares2 = static_cast<double>(squares2);
  block.chunkCross = static_cast<double>(cross);
  block.chunkCounts2 = static_cast<double>(counts2);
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
  int peak = 0, chunks = 0;
  Extended squares = 0, squares2 = 0, cross = 0, counts2 = 0;
  for (const Block& b : blocks_) {
    peak = std::max(peak, b.peak);
    squares += b.squares;
    chunks += b.chunks;
    squares2 += b.chunkSquares2;
    cross += b.chunkCross;
    counts2 += b.chunkCounts2;
  }
  levels.PeakDbfs = SampleDbfs(peak);
  const Extended meanSquare = squares / inWindow_;
  levels.RmsDbfs = SampleDbfs(static_cast<double>(std::sqrt(meanSquare)));
  if (peak == 0) return levels;  // silence: exact, but no level to be uncertain about
  levels.PeakSigmaDb = 0;
  // The mean square M = sum s_j / sum n_j is a ratio of sums over the
  // chunks; its variance is K / (K - 1) sum (s_j - M n_j)^2 / (sum n_j)^2.
  if (chunks < 2) return levels;
  const Extended deviations = std::max(0.0L, squares2 - 2 * meanSquare * cross + meanSquare * meanSquare * counts2);
  const Extended variance = deviations * chunks / (chunks - 1) / (static_cast<Extended>(inWindow_) * inWindow_);
  levels.RmsSigmaDb =
      std::max(RmsSigmaFloorDb, static_cast<double>(DbPerRelativePower * std::sqrt(variance) / meanSquare));
  return levels;
}

}  // namespace tavri
