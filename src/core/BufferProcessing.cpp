/*
 * Implements the per-buffer drawing steps on AnalyserState. AverageBuffers folds the latest
 * magnitudes into Spectrum, SpecToPoints maps Spectrum onto the spectrum polyline, and
 * SineToPoints maps raw samples onto the waveform polyline. The arithmetic is carried out in
 * Extended and cut back by Trunc and Round, so pixel positions and averages follow those routines'
 * rounding.
 */
#include "core/BufferProcessing.h"

#include <cmath>

#include "core/Numeric.h"
#include "core/Scales.h"

namespace tavri {
namespace {

// 64/65535: one sample step in pixels at gain 1, before the gain offset.
constexpr double WaveScaleFactor = 0.000976577401388571;

// 32-bit addition that wraps like the machine's instead of overflowing; for
// 16-bit input and counts up to 100 the sum stays below 2^31 anyway.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
  // Unsigned addition wraps modulo 2^32, and converting the result back yields the wrapped signed
  // value.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void AverageBuffers(AnalyserState& s) {
  if (s.AvgCount <= 1) {
    s.Spectrum = s.Magnitudes;
    return;
  }
  for (int i = 0; i < BinCount; ++i) {
    s.AvgAccum[i] = AddWrapping(s.AvgAccum[i], s.Magnitudes[i]);
    // The accumulator holds the average times AvgCount minus this share. For example, with
    // AvgCount 4 and a steady 100: the sum 100 gives 25 and keeps 75; the sum 175 gives 43 and
    // keeps 131; it climbs toward 100 from below.
    const double avg = static_cast<Extended>(s.AvgAccum[i]) / s.AvgCount;
    s.Spectrum[i] = static_cast<std::int32_t>(Trunc(avg));
    s.AvgAccum[i] = static_cast<std::int32_t>(Trunc(static_cast<Extended>(s.AvgAccum[i]) - avg));
  }
}

void SpecToPoints(AnalyserState& s, int displayHeight) {
  s.Spectrum[0] = 1;
  s.Spectrum[1] = 1;
  const std::int32_t base = displayHeight - 2;
  // A higher gain shrinks the divisor: gain 100 gives 0.04 / 2 = 0.02 pixels per magnitude unit,
  // and gain 2 gives 0.0004.
  const double scale = 0.04L / (102 - static_cast<int>(s.SpecGainLevel));
  const double binStep = BinStep(s.HalfRate, s.Bandwidth);

  int i = 1;
  auto x = static_cast<std::int32_t>(Round(static_cast<Extended>(i) * binStep));
  while (x <= 511 && i <= 510) {
    const auto y = static_cast<std::int32_t>(Trunc(base - static_cast<Extended>(s.Spectrum[i]) * scale));
    s.SpecPoints[i] = {x, y};
    ++i;
    x = static_cast<std::int32_t>(Round(static_cast<Extended>(i) * binStep));
  }
  for (int j = i; j <= PointCount; ++j) s.SpecPoints[j] = {x, base};
}

void SineToPoints(AnalyserState& s, const std::int16_t* samples, int displayHeight, bool triggered) {
  // Subtracting the gain from 0.01 and taking the magnitude keeps the scale above zero even at
  // gain 0, where it is 0.01 sample steps.
  const double yscale = std::fabs((0.01L - s.WaveGainLevel) * WaveScaleFactor);
  const double ybase = static_cast<Extended>(displayHeight) / 2 - static_cast<Extended>(s.WaveGainLevel) / 4;
  const auto yOf = [&](std::int16_t sample) {
    return static_cast<std::int32_t>(Trunc(ybase - static_cast<Extended>(sample) * yscale));
  };

  if (!triggered) {
    for (int i = 1; i <= PointCount; ++i) s.WavePoints[i] = {i, yOf(samples[i])};
    return;
  }

  std::int16_t best = 0;
  int t = 0;
  for (int i = 1; i <= 255; ++i) {
    if (samples[i] > best) {
      best = samples[i];
      t = i;
    }
  }
  // The points step two pixels apart, so the 255 samples after the trigger span x = 2 to 510.
  for (int k = 1; k <= 255; ++k) s.WavePoints[k] = {2 * k, yOf(samples[t + k])};
  const auto zeroLine = static_cast<std::int32_t>(Trunc(ybase));
  for (int k = 256; k <= PointCount; ++k) s.WavePoints[k] = {512, zeroLine};
}

}  // namespace tavri
