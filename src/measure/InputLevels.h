#pragma once
// The input level meter: peak and RMS of the last samples in dBFS, and the
// samples that reached the ends of the 16-bit range.
//
// Full scale is 32768, as sox's statistics count it: a sample of -32768
// reads 0 dBFS peak (32767 reads -0.0003 dBFS), and the RMS level is that of
// the samples over full scale, so a full-scale sine reads -3.01 dBFS RMS and
// a full-scale square 0 dBFS. A sample of -32768 or 32767 is a clip: the
// input may have been cut there.

#include <cstdint>
#include <deque>
#include <optional>

namespace tavri {

// How long the level meter reads, seconds of the latest samples.
constexpr double LevelWindowS = 0.3;
// How long the clip indicator stays on after the last clip, ms.
constexpr std::int64_t ClipHoldMs = 2000;

struct InputLevels {
  std::optional<double> PeakDbfs = std::nullopt;  // none before any sample; minus infinity for silence
  std::optional<double> RmsDbfs = std::nullopt;
  std::int64_t Clips = 0;  // clipped samples since the meter started
  bool Clipping = false;   // a clip within the last ClipHoldMs

  friend bool operator==(const InputLevels&, const InputLevels&) = default;
};

// 20 log10(|sample| / 32768) for a level `amplitude` in sample units; minus
// infinity for 0.
double SampleDbfs(double amplitude);

class LevelMeter {
 public:
  // Forgets every sample and clip; the window is LevelWindowS at sampleRate.
  void Reset(double sampleRate);
  // `count` samples that arrived at `ms` (any steady millisecond clock).
  void Add(const std::int16_t* samples, int count, std::int64_t ms);
  // The levels over the latest LevelWindowS (fewer samples at the start),
  // the clip hold judged at `ms`.
  InputLevels Levels(std::int64_t ms) const;

 private:
  struct Block {
    int count = 0;
    int peak = 0;        // largest |sample|, up to 32768
    double squares = 0;  // sum of squared samples
  };
  std::deque<Block> blocks_;
  long long inWindow_ = 0;  // samples in blocks_
  long long window_ = 0;    // samples in LevelWindowS
  std::int64_t clips_ = 0;
  std::optional<std::int64_t> lastClipMs_;
};

}  // namespace tavri
