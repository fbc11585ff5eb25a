#pragma once
// Decibel scale of the spectrum display.
//
// Magnitudes are those of FFTMagnitudes: an unscaled 512-point transform of
// 16-bit samples, so a sine of amplitude 32767 (full scale) centred on a bin
// gives about 32767 * 256 in that bin. Levels are stated in dB relative to
// that full-scale bin (dBFS).
//
// The display shows a window of levels `rangeDb` tall whose top is
// `topDbfs`. The spectrum gain slider (1..100) sets the top: each step lowers
// it by 0.5 dB, so position 1 puts full scale at the top edge and position
// 100 puts -49.5 dBFS there, lifting weak signals into view without
// changing the span shown.

#include <array>
#include <cstdint>

namespace tavri {

// A full-scale sine's magnitude in its bin: 32767 * 512 / 2.
constexpr double FullScaleMagnitude = 32767.0 * 256.0;

// dB the top of the display drops per step of the gain slider.
constexpr double DbPerGainStep = 0.5;

// The ranges a user may choose, dB from the top of the display to its
// bottom, and the one used when none is chosen.
constexpr std::array<int, 4> DbRanges = {60, 80, 100, 120};
constexpr int DefaultDbRange = 80;

// True for one of DbRanges.
bool IsDbRange(int rangeDb);

// The window of levels a display shows, dBFS.
struct DbWindow {
  double topDbfs = 0;  // level at the top edge
  double rangeDb = 0;  // top minus the level at the bottom edge, > 0

  bool operator==(const DbWindow&) const = default;
};

// The window at gain position `gain` (0..100) with `rangeDb` dB shown:
// top = -(gain - 1) * DbPerGainStep.
DbWindow DbWindowFor(std::uint16_t gain, int rangeDb);

// 20 log10(magnitude / FullScaleMagnitude); minus infinity for a magnitude
// of 0 or below (silence).
double MagnitudeDbfs(std::int32_t magnitude);

// Where a magnitude stands in the window: 0 at or below the bottom edge
// (silence included), 1 at or above the top edge, linear in dB between.
double DbLevel(std::int32_t magnitude, const DbWindow& window);

// The trace's y for a magnitude on a display `displayHeight` pixels tall:
// Trunc(base - DbLevel * base) with base = displayHeight - 2, the same
// baseline as the linear trace. So y runs from 0 (top edge, full scale or
// more) to base (bottom of the window or silence) and never leaves it.
std::int32_t DbY(std::int32_t magnitude, const DbWindow& window, int displayHeight);

// DbY for many magnitudes with one window and height: the same results,
// with the constants worked out once.
class DbPixelScale {
 public:
  DbPixelScale(const DbWindow& window, int displayHeight);
  std::int32_t Y(std::int32_t magnitude) const;

 private:
  DbWindow window_;
  std::int32_t base_;
  double slope_;   // pixels per doubling of the magnitude
  double offset_;  // y of a magnitude of 1, before clamping
};

}  // namespace tavri
