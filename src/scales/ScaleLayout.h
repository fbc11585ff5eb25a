#pragma once
// The scales over the picture for the mode shown, laid out apart from any
// drawing, and the reading under the pointer.
//
//   spectrum   frequency along the bottom; along the left the level: dB
//              below full scale in dB mode, else the relative height of the
//              trace (0 at the baseline, 1 at the top)
//   sonagraph  frequency along the bottom; along the left the rows' times:
//              seconds before the newest row, or UTC clock times on 15 s,
//              1 min, 10 min or 1 h boundaries, the finest whose marks
//              stand a label's height apart at the speed the rows come
//   waveform   milliseconds along the bottom
//
// The bottom labels stand in a strip one line tall at the picture's bottom
// edge; the left ones only above that strip, so the two never meet.

#include <string>
#include <vector>

#include "core/DbScale.h"
#include "core/PixelHzMap.h"
#include "scales/AxisLabels.h"

namespace tavri {

enum class ScaleMode { Spectrum, Waveform, Sonagraph };

struct ScaleInputs {
  ScaleMode mode = ScaleMode::Spectrum;
  int width = 0;                 // the picture, pixels
  int height = 0;                // the picture, pixels
  PixelHzMap map;                // spectrum and sonagraph: pixel x to Hz
  double binHz = 0;              // spectrum and sonagraph: Hz between the transform's bins (0: unknown)
  bool db = false;               // spectrum: dB scale (else relative)
  DbWindow dbWindow;             // spectrum in dB: the levels shown
  double msPerPixel = 0;         // waveform: ms from one pixel to the next
  std::vector<double> rowTimes;  // sonagraph: each row's time, s since 1970 (NaN: unwritten)
  bool clock = false;            // sonagraph: UTC clock times (else seconds ago)
  char decimalSeparator = '.';

  // Member by member; a row time not written (NaN) never equals another,
  // so inputs with such rows never compare equal, even to themselves.
  bool operator==(const ScaleInputs&) const = default;
};

struct ScaleLayout {
  std::vector<AxisLabel> bottom;  // along x
  std::vector<AxisLabel> left;    // along y
  double stripTop = 0;            // y of the bottom strip's top edge

  bool operator==(const ScaleLayout&) const = default;
};

// The trace's baseline for a picture `height` pixels tall (as the traces
// draw it): y = height - 2, at least 1.
int TraceBase(int height);

// The labels for `inputs`; `width` measures a text's width, `lineHeight`
// is a text's height and `gap` the least space between two labels, pixels.
ScaleLayout LayOutScales(const ScaleInputs& inputs, const LabelExtent& width, double lineHeight, double gap);

// What the pointer at picture pixel (x, y) reads, the parts two blanks
// apart: "1234 Hz  -42.5 dB" (spectrum; "0.42" in place of the dB without
// dB), "1234 Hz  -3.2 s" or "1234 Hz  14:05:31" (sonagraph, the row's time;
// the frequency alone on a row not written), "12.5 ms" (waveform, to 0.01
// ms). Frequencies are given to 0.1 Hz where both a bin and the pixel span
// less than 1 Hz, else whole Hz: no finer than the transform resolves.
std::string PointerReading(const ScaleInputs& inputs, double x, double y);

}  // namespace tavri
