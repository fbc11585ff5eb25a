/*
 * Computes each test sample as a pure function of its index and rate, in the way chosen by the
 * factory functions, so samples can be produced in any order and repeat exactly.
 */
#include "platform/audio/SimulatedSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "core/Numeric.h"

namespace tavri {

SimulatedSignal SimulatedSignal::Silence() {
  return SimulatedSignal(Kind::Silence);
}

SimulatedSignal SimulatedSignal::Tone(double frequencyHz, double amplitude) {
  SimulatedSignal signal(Kind::Tone);
  signal.frequency_ = frequencyHz;
  signal.amplitude_ = amplitude;
  return signal;
}

SimulatedSignal SimulatedSignal::Noise(std::int16_t amplitude, std::uint64_t seed) {
  SimulatedSignal signal(Kind::Noise);
  // Widened to int before abs, so -32768 becomes 32768 instead of overflowing int16.
  signal.amplitude_ = std::abs(static_cast<int>(amplitude));
  signal.seed_ = seed;
  return signal;
}

SimulatedSignal SimulatedSignal::Repeat(std::vector<std::int16_t> block) {
  SimulatedSignal signal(Kind::Repeat);
  signal.block_ = std::move(block);
  return signal;
}

namespace {

// SplitMix64: a well-mixed 64-bit value for every input.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Clamps to the int16 range, so a tone louder than 32767 or noise of amplitude 32768 saturates
// instead of wrapping.
std::int16_t Limit(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

}  // namespace

std::int16_t SimulatedSignal::Sample(std::uint64_t n, std::uint32_t rate) const {
  switch (kind_) {
    case Kind::Silence: return 0;
    case Kind::Tone: {
      // The phase is reduced to one period first, so that long runs keep
      // their precision.
      const Extended cycles =
          static_cast<Extended>(frequency_) * static_cast<Extended>(n) / static_cast<Extended>(rate);
      const Extended phase = cycles - std::floor(cycles);
      return Limit(Round(amplitude_ * std::sin(2 * std::numbers::pi_v<Extended> * phase)));
    }
    case Kind::Noise: {
      // Values run from -amplitude to +amplitude; amplitude 3 gives span 7 and samples -3 to 3.
      const auto span = static_cast<std::uint64_t>(2 * amplitude_ + 1);
      return Limit(static_cast<std::int64_t>(Mix(seed_ ^ Mix(n)) % span) - static_cast<std::int64_t>(amplitude_));
    }
    case Kind::Repeat: return block_.empty() ? std::int16_t{0} : block_[n % block_.size()];
  }
  return 0;
}

}  // namespace tavri
