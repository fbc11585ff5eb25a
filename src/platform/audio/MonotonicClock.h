#pragma once
// The millisecond clock of the real backends: a monotonic count from an
// arbitrary start, wrapping around at 2^32 (the wave layer's timeGetTime).

#include <chrono>
#include <cstdint>

namespace tavri {

[[nodiscard]] inline std::uint32_t MonotonicMs() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace tavri
