#pragma once
// The input level meter: peak and RMS of the last samples in dBFS, and the
// samples that reached the ends of the 16-bit range.
//
// Full scale is 32768, as sox's statistics count it: a sample of -32768
// reads 0 dBFS peak (32767 reads -0.0003 dBFS), and the RMS level is that of
// the samples over full scale, so a full-scale sine reads -3.01 dBFS RMS and
// a full-scale square 0 dBFS. A sample of -32768 or 32767 is a clip: the
// input may have been cut there.
//
// Each level comes with its standard uncertainty in dB as a reading of the
// signal's level. The RMS level's is the standard error of the window's mean
// square, from the spread of the mean squares of its chunks (about
// LevelChunks of them): tiny for a steady tone (stated no finer than
// 0.03 dB), larger for noise or speech.
// The peak level is the largest sample in the window, an exact count of the
// samples read rather than an estimate of anything: its uncertainty is 0.

#include <cstdint>
#include <deque>
#include <optional>

namespace tavri {

// How long the level meter reads, seconds of the latest samples.
constexpr double LevelWindowS = 0.3;
// How long the clip indicator stays on after the last clip, ms.
constexpr std::int64_t ClipHoldMs = 2000;
// How many chunks the window is cut into for the RMS level's uncertainty:
// enough that the spread of their mean squares is itself well known.
constexpr int LevelChunks = 32;

struct InputLevels {
  std::optional<double> PeakDbfs = std::nullopt;  // none before any sample; minus infinity for silence
  std::optional<double> RmsDbfs = std::nullopt;
  std::int64_t Clips = 0;  // clipped samples since the meter started
  bool Clipping = false;   // a clip within the last ClipHoldMs
  // Standard uncertainties in dB, with the levels; none for silence.
  std::optional<double> PeakSigmaDb = std::nullopt;
  std::optional<double> RmsSigmaDb = std::nullopt;

  friend bool operator==(const InputLevels&, const InputLevels&) = default;
};

// 20 log10(|sample| / 32768) for a level `amplitude` in sample units; minus
// infinity for 0.
double SampleDbfs(double amplitude);

class LevelMeter {
 public:
  // Forgets every sample and clip; the window is LevelWindowS at sampleRate,
  // its chunks about 1/LevelChunks of it.
  void Reset(double sampleRate);
  // `count` samples that arrived at `ms` (any steady millisecond clock).
  void Add(const std::int16_t* samples, int count, std::int64_t ms);
  // The levels over the latest LevelWindowS (fewer samples at the start),
  // the clip hold judged at `ms`.
  InputLevels Levels(std::int64_t ms) const;

 private:
  // A buffer, cut into chunks of about chunk_ samples: sums over its
  // chunks j of n_j (samples), s_j (squares) and of their products, for the
  // window's standard error of the mean square.
  struct Block {
    int count = 0;
    int peak = 0;        // largest |sample|, up to 32768
    double squares = 0;  // sum of squared samples, the sum of s_j
    int chunks = 0;
    double chunkSquares2 = 0;  // sum of s_j^2
    double chunkCross = 0;     // sum of s_j n_j
    double chunkCounts2 = 0;   // sum of n_j^2
  };
  std::deque<Block> blocks_;
  long long inWindow_ = 0;  // samples in blocks_
  long long window_ = 0;    // samples in LevelWindowS
  int chunk_ = 1;           // samples in a chunk
  std::int64_t clips_ = 0;
  std::optional<std::int64_t> lastClipMs_;
};

}  // namespace tavri
