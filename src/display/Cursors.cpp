/*
 * Keeps the mark and space cursor positions in AnalyserState within the display width, moves them
 * by mouse drag or arrow step, and turns them into read-out texts. A press picks the drag flag
 * from the button, checks both cursors, then acts as a move. A move changes only the cursor whose
 * flag is set. A release of the left or right button clears both flags. ComputeCursorReadouts only
 * reads the positions: frequencies for spectrum and sonagraph, times and a frequency for waveform.
 */
#include "display/Cursors.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"
#include "display/NumberFormat.h"

namespace tavri {
namespace {

std::uint16_t FollowMouse(int x, int width) {
  // Holds the mouse within 0..width, so a drag can leave a cursor at width but never beyond it; x
  // = -7 gives 0, and x = 900 with width 640 gives 640. A negative width puts every x at 0.
  return static_cast<std::uint16_t>(std::clamp(x, 0, std::max(width, 0)));
}

void CheckBothCursors(AnalyserState& state, int width) {
  // Either cursor out of range clears both drag flags, so a stray space cursor also ends a mark
  // drag.
  state.MarkPos = ValidateCursorPos(state, state.MarkPos, width);
  state.SpacePos = ValidateCursorPos(state, state.SpacePos, width);
}

// Pixel to frequency: x / PixelsPerBin * HzPerBin, held as a double.
double PixelHz(const AnalyserState& state, std::uint16_t x) {
  return static_cast<double>(static_cast<Extended>(x) / state.PixelsPerBin * state.HzPerBin);
}

// Pixel to time: x * pixelTime / HalfRate, in ms, held as a double.
double PixelMs(const AnalyserState& state, std::uint16_t x, std::int32_t pixelTime) {
  // x is widened to 32 bits before the product, so 65535 * 500 still fits. For example, x = 100,
  // pixelTime = 500 and HalfRate = 11025 give 50000 / 11025, about 4.535.
  return static_cast<double>(Extended(std::int32_t{x} * pixelTime) / state.HalfRate);
}

// Hz cut to whole hertz, or to tenths (Trunc of the tenths, "1000.5").
std::string HzText(double hz, bool tenths, char decimalSeparator) {
  if (!tenths) return std::to_string(Trunc(hz));
  // For example, hz = 1000.57 gives t = 10005, and the text is "1000" + separator + "5".
  const std::int64_t t = Trunc(static_cast<Extended>(hz) * 10);
  return std::to_string(t / 10) + decimalSeparator + std::to_string(t % 10);
}

}  // namespace

std::uint16_t ValidateCursorPos(AnalyserState& state, std::int32_t p, int width) {
  // p == width is kept. A step left from 0 arrives here as 65535, which exceeds any smaller width
  // and so returns 0.
  if (p > width) {
    state.DragMark = false;
    state.DragSpace = false;
    return 0;
  }
  return static_cast<std::uint16_t>(p);
}

bool CursorMouseDown(AnalyserState& state, MouseButton button, int x, int width) {
  state.DragMark = button == MouseButton::Left;
  state.DragSpace = button == MouseButton::Right;
  // Checked before the move: a cursor already past width resets to 0 and clears the flag just set,
  // so the move that follows changes nothing.
  CheckBothCursors(state, width);
  return CursorMouseMove(state, x, width);
}

bool CursorMouseMove(AnalyserState& state, int x, int width) {
  if (state.DragMark) state.MarkPos = FollowMouse(x, width);
  if (state.DragSpace) state.SpacePos = FollowMouse(x, width);
  return state.DragMark || state.DragSpace;
}

void CursorMouseUp(AnalyserState& state, MouseButton button) {
  if (button == MouseButton::Middle) return;
  state.DragMark = false;
  state.DragSpace = false;
}

void CursorStep(AnalyserState& state, bool markArrow, bool next, int width) {
  std::uint16_t& pos = markArrow ? state.MarkPos : state.SpacePos;
  // The arithmetic is int and is then cast, so 0 - 1 becomes 65535; CheckBothCursors then turns
  // that into 0.
  pos = static_cast<std::uint16_t>(next ? pos + 1 : pos - 1);
  CheckBothCursors(state, width);
}

CursorReadouts ComputeCursorReadouts(const AnalyserState& state, ShownMode mode, bool triggerChecked,
                                     char decimalSeparator, const std::optional<PixelHzMap>& map, double binHz) {
  CursorReadouts out;
  switch (mode) {
    case ShownMode::Spectrum:
    case ShownMode::Sonagraph: {
      // Leaves changed false, as a division by a zero PixelsPerBin would follow.
      if (!(state.PixelsPerBin > 0)) break;
      const double markHz = map ? map->Hz(state.MarkPos) : PixelHz(state, state.MarkPos);
      const double spaceHz = map ? map->Hz(state.SpacePos) : PixelHz(state, state.SpacePos);
      // Tenths only where both the transform and the pixels resolve them.
      const auto fine = [&map](std::uint16_t x) { return std::fabs(map->Hz(x + 1) - map->Hz(x)) < 1; };
      // map is tested first, so fine never reads an empty optional. For example, binHz = 0.5 with
      // map Hz 1000.0 at the mark and 1000.4 one pixel right gives tenths.
      const bool tenths = map && binHz > 0 && binHz < 1 && (fine(state.MarkPos) || fine(state.SpacePos));
      out.changed = true;
      out.label10 = "Shift";
      out.mark = HzText(markHz, tenths, decimalSeparator);
      out.space = HzText(spaceHz, tenths, decimalSeparator);
      // For example, mark 1000.2 and space 998.9 give 1.3, shown as "1", although the cut texts
      // 1000 and 998 differ by 2.
      out.shift = HzText(static_cast<double>(std::fabs(Extended{markHz} - spaceHz)), tenths, decimalSeparator);
      break;
    }
    case ShownMode::Waveform: {
      // HalfRate is 0 only before the scales are first set; writing nothing
      // then keeps a division by zero out of the read-outs.
      if (state.HalfRate == 0) break;
      // The triggered trace spreads a sample over two pixels.
      const std::int32_t pixelTime = triggerChecked ? 250 : 500;
      const double markMs = PixelMs(state, state.MarkPos, pixelTime);
      const double spaceMs = PixelMs(state, state.SpacePos, pixelTime);
      // For example, 4.535 - 2.268 = 2.267 ms gives 1000 / 2.267, about 441.1 Hz, once the sign is
      // dropped.
      const Extended period = Extended{markMs} - spaceMs;
      out.changed = true;
      out.label10 = "Freq ";
      out.mark = FormatGeneral(markMs, 4, decimalSeparator);
      out.space = FormatGeneral(spaceMs, 4, decimalSeparator);
      out.shift = period == 0 ? "0" : FormatGeneral(static_cast<double>(std::fabs(1000 / period)), 6, decimalSeparator);
      break;
    }
    case ShownMode::None: break;
  }
  return out;
}

}  // namespace tavri
