#pragma once
// A capture block for the benchmarks: a tone off the bin grid over a noise
// floor, so that every bin of the transform carries a value.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/AnalyserState.h"

namespace tavri::bench {

inline std::array<std::int16_t, BufferSamples> ToneInNoise() {
  std::array<std::int16_t, BufferSamples> block{};
  std::uint32_t noise = 2463534242u;
  for (int n = 0; n < BufferSamples; ++n) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const double tone = 12000 * std::sin(2 * std::numbers::pi * 32.3 * n / BufferSamples);
    block[n] = static_cast<std::int16_t>(std::lround(tone) + static_cast<int>(noise % 2001) - 1000);
  }
  return block;
}

}  // namespace tavri::bench
