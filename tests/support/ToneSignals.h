#pragma once
// Generated test signals as 16-bit samples: sines in Gaussian noise and
// continuous-phase FSK keyed with UART-framed random characters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace tavri::test {

inline std::int16_t Clip(double v) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// Noise of standard deviation sigma for a sine of amplitude a at snrDb
// (signal power a^2 / 2 over the noise power of the whole band).
inline double NoiseSigma(double amplitude, double snrDb) {
  return amplitude / std::sqrt(2.0) / std::pow(10.0, snrDb / 20);
}

// Noise of standard deviation sigma (white over the whole band, rate Hz)
// that puts a sine of amplitude a at snrDb in bandwidthHz:
// (a^2 / 2) / (2 sigma^2 / rate * bandwidthHz).
inline double NoiseSigmaIn(double amplitude, double snrDb, double rate, double bandwidthHz) {
  return std::sqrt(amplitude * amplitude / 2 / std::pow(10.0, snrDb / 10) / (2 * bandwidthHz / rate));
}

// count samples of a sin(2 pi hz n / rate + phase) plus N(0, sigma) noise.
inline std::vector<std::int16_t> Tone(double hz, double rate, int count, double amplitude, double sigma = 0,
                                      double phase = 0, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma > 0 ? sigma : 1);
  std::vector<std::int16_t> out(count);
  for (int n = 0; n < count; ++n) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * hz * n / rate + phase);
    out[n] = Clip(v + (sigma > 0 ? noise(random) : 0));
  }
  return out;
}

struct FskSpec {
  double rate = 8000;
  double markHz = 1275;  // the idle (1) tone
  double spaceHz = 1445;
  double baud = 45.45;
  int dataBits = 5;
  double stopBits = 1.5;
  double seconds = 4;
  double amplitude = 10000;
  double sigma = 0;  // added Gaussian noise
  unsigned seed = 7;
};

// Characters of random data bits, each a start bit (space), dataBits and
// stopBits of mark, sent back to back after a short mark lead-in.
inline std::vector<std::int16_t> Fsk(const FskSpec& s) {
  std::mt19937 random(s.seed);
  std::normal_distribution<double> noise(0, s.sigma > 0 ? s.sigma : 1);
  const auto count = static_cast<std::size_t>(s.seconds * s.rate);
  const double samplesPerBit = s.rate / s.baud;
  std::vector<std::int16_t> out;
  out.reserve(count);
  double phase = 0;
  std::vector<int> bits(static_cast<std::size_t>(4), 1);  // lead-in: mark
  std::vector<double> lengths(4, 1.0);
  std::size_t index = 0;
  double bitEnd = samplesPerBit * lengths[0];
  for (std::size_t n = 0; n < count; ++n) {
    while (n >= bitEnd) {
      if (++index == bits.size()) {
        bits.push_back(0);
        lengths.push_back(1);
        for (int b = 0; b < s.dataBits; ++b) {
          bits.push_back(static_cast<int>(random() & 1U));
          lengths.push_back(1);
        }
        bits.push_back(1);
        lengths.push_back(s.stopBits);
      }
      bitEnd += samplesPerBit * lengths[index];
    }
    phase += 2 * std::numbers::pi * (bits[index] ? s.markHz : s.spaceHz) / s.rate;
    out.push_back(Clip(s.amplitude * std::sin(phase) + (s.sigma > 0 ? noise(random) : 0)));
  }
  return out;
}

// A tone keyed on and off as Morse is: elements of one or three units on,
// gaps of one or three units off (random), each edge a raised cosine of
// edgeS seconds; the frequency may drift linearly. Gaussian noise of sigma
// runs throughout. unitS 0: a steady carrier.
struct KeyedSpec {
  double rate = 8000;
  double hz = 700;
  double hzPerMinute = 0;  // drift
  double amplitude = 8000;
  double sigma = 0;
  double seconds = 10;
  double unitS = 0.06;  // 20 WpM
  double edgeS = 0.005;
  unsigned seed = 3;
};

inline std::vector<std::int16_t> Keyed(const KeyedSpec& s) {
  std::mt19937 random(s.seed);
  std::normal_distribution<double> noise(0, s.sigma > 0 ? s.sigma : 1);
  const auto count = static_cast<std::size_t>(s.seconds * s.rate);
  // The key's envelope: 0 or 1 per sample, then smoothed edges.
  std::vector<double> key(count, s.unitS > 0 ? 0.0 : 1.0);
  if (s.unitS > 0) {
    double at = 0.2;
    bool on = true;
    while (at < s.seconds) {
      const double length = s.unitS * ((random() & 1U) ? 3 : 1);
      if (on) {
        const auto from = static_cast<std::size_t>(at * s.rate);
        const auto to = std::min(count, static_cast<std::size_t>((at + length) * s.rate));
        for (std::size_t n = from; n < to; ++n) key[n] = 1;
      }
      at += length;
      on = !on;
    }
  }
  const auto edge = static_cast<int>(s.edgeS * s.rate);
  std::vector<double> envelope = key;
  if (edge > 1 && s.unitS > 0) {
    // A moving average over the edge's length, shaped as a raised cosine.
    std::vector<double> taps(static_cast<std::size_t>(edge));
    double total = 0;
    for (int j = 0; j < edge; ++j) total += taps[j] = std::sin(std::numbers::pi * (j + 0.5) / edge);
    for (std::size_t n = 0; n < count; ++n) {
      double v = 0;
      for (int j = 0; j < edge && j <= static_cast<int>(n); ++j) v += taps[j] * key[n - j];
      envelope[n] = v / total;
    }
  }
  std::vector<std::int16_t> out(count);
  double phase = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const double hz = s.hz + s.hzPerMinute * (n / s.rate) / 60;
    phase += 2 * std::numbers::pi * hz / s.rate;
    out[n] = Clip(s.amplitude * envelope[n] * std::sin(phase) + (s.sigma > 0 ? noise(random) : 0));
  }
  return out;
}

}  // namespace tavri::test
