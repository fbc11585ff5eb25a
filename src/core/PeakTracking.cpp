#include "core/PeakTracking.h"

#include <cstdint>

#include "core/Numeric.h"
#include "core/Scales.h"

namespace tavri {
namespace {

constexpr std::uint16_t LastTrackedBin = 256;  // half the sample rate

// Clears the two lowest bins and returns the bin step for the cursor pixels.
double StartTracking(AnalyserState& s) {
  s.Spectrum[0] = 0;
  s.Spectrum[1] = 0;
  return BinStep(s.HalfRate, s.Bandwidth);
}

std::uint16_t BinToPixel(std::uint16_t bin, double binStep) {
  return static_cast<std::uint16_t>(Round(static_cast<Extended>(bin) * binStep));
}

}  // namespace

void TrackPoints(AnalyserState& s) {
  const double binStep = StartTracking(s);
  const auto& spec = s.Spectrum;
  std::uint16_t p = 0;  // bin being climbed
  std::uint16_t a = 0;  // strongest peak so far
  std::uint16_t b = 0;  // second strongest
  for (std::uint16_t i = 0; i <= LastTrackedBin; ++i) {
    if (spec[i] > spec[p]) {
      p = i;
    } else if (spec[i] < spec[p]) {
      if (spec[p] >= spec[a]) {
        if (spec[b] < spec[a]) b = a;
        a = p;
        p = b;
      } else if (spec[p] > spec[b]) {
        b = p;
      }
    }
  }
  const std::uint16_t lower = a > b ? b : a;
  const std::uint16_t upper = a > b ? a : b;
  s.MarkPos = BinToPixel(lower, binStep);
  s.SpacePos = BinToPixel(upper, binStep);
}

void TrackCWPoints(AnalyserState& s) {
  const double binStep = StartTracking(s);
  const auto& spec = s.Spectrum;
  std::uint16_t p = 0;  // bin being climbed
  std::uint16_t m = 0;  // mark bin
  for (std::uint16_t i = 0; i <= LastTrackedBin; ++i) {
    if (spec[i] > spec[p]) {
      p = i;
    } else if (spec[i] < spec[p] && spec[p] >= spec[m]) {
      m = p;
    }
  }
  s.MarkPos = BinToPixel(m, binStep);
}

}  // namespace tavri
