#pragma once
// Where the labels of a scale stand and what they say, apart from any
// drawing: ticks on 1-2-5 steps (or on the 1, 2, 5 of each decade of a
// logarithmic frequency axis), thinned until no two labels overlap.
//
// Positions are pixels along the axis (x for a horizontal axis, y for a
// vertical one), fractional; a label's extent is its size along the axis in
// the same pixels, as the caller's font measures it. A label is centred on
// its tick, moved inwards where it would leave the axis, and kept only if
// it then stands at least `gap` pixels clear of the label before it.

#include <functional>
#include <string>
#include <vector>

#include "core/PixelHzMap.h"

namespace tavri {

struct AxisLabel {
  double pos = 0;     // the tick, pixels along the axis
  double value = 0;   // what the tick reads (Hz, dB, ms, s, ...)
  std::string text;   // the label
  double start = 0;   // the label's first pixel along the axis
  double extent = 0;  // the label's size along the axis, pixels

  bool operator==(const AxisLabel&) const = default;
};

// The label's size along the axis, pixels (> 0).
using LabelExtent = std::function<double(const std::string& text)>;
// The text of the tick at `value` when ticks stand `step` apart.
using LabelText = std::function<std::string(double value, double step)>;

// The smallest step of the 1-2-5 series (..., 0.5, 1, 2, 5, 10, 20, ...) not
// below `minimum`; 1 for a minimum of 0 or less or not finite.
double StepAtLeast(double minimum);

// The step after `step` in the 1-2-5 series.
double NextStep(double step);

// A linear axis: `lo` stands at pixel `pixelLo` and `hi` at `pixelHi`
// (either way round: a vertical axis has its highest value at the top). The
// labels are the multiples of the smallest 1-2-5 step whose labels, laid out
// as above within [min(pixelLo, pixelHi), max(...)], all fit; the ends of
// the axis get no tick of their own. Empty when lo == hi or when no step
// up to twenty decades above the finest fits.
std::vector<AxisLabel> LinearLabels(double lo, double hi, double pixelLo, double pixelHi, const LabelText& text,
                                    const LabelExtent& extent, double gap);

// The frequency axis of a picture `width` pixels wide read through `map`.
// Linear maps: LinearLabels over map.Hz(0)..map.Hz(width). Logarithmic maps:
// ticks at 1 to 9 of each decade where room allows, else at 1, 2 and 5,
// else at the decades alone (every second, fifth, ... decade when even
// these crowd); the step passed to `text` is the tick's own decade. Empty
// when none of these fits.
std::vector<AxisLabel> FrequencyLabels(const PixelHzMap& map, int width, const LabelText& text,
                                       const LabelExtent& extent, double gap);

// A time axis down the rows of a sonagraph: rowValues[r] is what row r reads
// (seconds, growing or shrinking from row to row; NaN where no row has been
// written). A tick stands on the first row past each multiple of `step`
// (between two written neighbours less than one step apart: not where a
// sweep's newest row meets its oldest), reading that multiple; labels that
// would overlap the one above are dropped.
std::vector<AxisLabel> RowLabels(const std::vector<double>& rowValues, double step, const LabelText& text,
                                 const LabelExtent& extent, double gap);

// The smallest of `steps` (ascending, seconds) whose ticks stand at least
// `minPixels` apart when rows lie `secondsPerRow` apart; the last one if
// none does. For secondsPerRow <= 0 the first.
double RowStep(const std::vector<double>& steps, double secondsPerRow, double minPixels);

}  // namespace tavri
