#pragma once
// Deterministic test signals for the simulated backend: sample n of a signal
// depends only on n and the sample rate, so a signal continues seamlessly
// across calls and restarts.

#include <cstdint>
#include <vector>

namespace tavri {

class SimulatedSignal {
 public:
  // All zero.
  static SimulatedSignal Silence();
  // Round(amplitude * sin(2 pi * frequencyHz * n / rate)), limited to 16 bits.
  static SimulatedSignal Tone(double frequencyHz, double amplitude);
  // Uniform noise in [-amplitude, amplitude], the same for the same seed.
  static SimulatedSignal Noise(std::int16_t amplitude, std::uint64_t seed);
  // `block` over and over; an empty block is silence.
  static SimulatedSignal Repeat(std::vector<std::int16_t> block);

  std::int16_t Sample(std::uint64_t n, std::uint32_t rate) const;

 private:
  enum class Kind { Silence, Tone, Noise, Repeat };
  explicit SimulatedSignal(Kind kind) : kind_(kind) {}

  Kind kind_;
  double frequency_ = 0;
  double amplitude_ = 0;
  std::uint64_t seed_ = 0;
  std::vector<std::int16_t> block_;
};

}  // namespace tavri
