#pragma once
// The mark and space cursors: their position rules, the mouse and arrow
// handling, and the texts of their read-outs. Positions are unsigned 16-bit
// x pixels of the display image (MarkPos, SpacePos); `width` is that image's
// width in pixels. A cursor may stand at x == width (just outside the image,
// not seen); anything beyond that goes back to 0.

#include <cstdint>
#include <optional>
#include <string>

#include "core/AnalyserState.h"
#include "core/Modes.h"
#include "core/PixelHzMap.h"

namespace tavri {

enum class MouseButton { Left, Right, Middle };

// The position to store for a cursor at p: p itself if p <= width; otherwise
// 0, and any drag in progress ends (both drag flags are cleared).
std::uint16_t ValidateCursorPos(AnalyserState& state, std::int32_t p, int width);

// A button pressed on either display image at x. Left drags the mark, right
// the space, middle neither (and ends any drag). Both cursors are then
// position-checked, which can end the drag just started, and the press goes
// on as a move to x. Returns what CursorMouseMove returns.
bool CursorMouseDown(AnalyserState& state, MouseButton button, int x, int width);

// The mouse moved to x: the dragged cursor follows, held within 0..width.
// Returns true when a cursor is being dragged; the caller then rewrites the
// read-outs (ComputeCursorReadouts) and, if the display is frozen, redraws.
bool CursorMouseMove(AnalyserState& state, int x, int width);

// A button released: left or right ends any drag, middle changes nothing.
void CursorMouseUp(AnalyserState& state, MouseButton button);

// One arrow step of the mark (markArrow) or space cursor: next is +1,
// previous -1, in unsigned 16-bit arithmetic; then both cursors are
// position-checked. A step left from 0 thus stays at 0, a step right from
// width goes to 0. The caller then rewrites the read-outs and, if frozen,
// redraws.
void CursorStep(AnalyserState& state, bool markArrow, bool next, int width);

// The texts of the cursor bar: label10 is the middle read-out's title
// ("Shift" or "Freq "), mark and space the cursors' read-outs, shift the
// middle read-out. changed is false when nothing is to be written: no mode
// shown, spectrum or sonagraph before the scales are set (PixelsPerBin <= 0),
// or waveform with HalfRate 0; the strings are then empty.
struct CursorReadouts {
  bool changed = false;
  std::string label10;
  std::string mark;
  std::string space;
  std::string shift;
};

// Spectrum and sonagraph: the frequency under each cursor in Hz and their
// distance, all cut to whole Hz (the distance from the unrounded values).
// Waveform: each cursor's time in ms (4 significant digits) and the frequency
// in Hz whose period spans the two (6 significant digits; "0" when they
// coincide). triggerChecked halves the time per pixel, as the triggered
// trace draws two pixels per sample. With `map` (a display showing a span
// of its own) spectrum and sonagraph read each cursor's frequency as
// map.Hz(pos) instead of from whole bins; the texts stay whole Hz unless
// the bins shown (binHz apart; 0: unknown) and a pixel of the map at either
// cursor are both narrower than 1 Hz, when all three are cut to 0.1 Hz
// ("1000.5", with decimalSeparator).
CursorReadouts ComputeCursorReadouts(const AnalyserState& state, ShownMode mode, bool triggerChecked,
                                     char decimalSeparator, const std::optional<PixelHzMap>& map = std::nullopt,
                                     double binHz = 0);

}  // namespace tavri
