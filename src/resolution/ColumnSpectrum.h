#pragma once
// A spectrum of any length drawn on the display's columns, and what is built
// from those columns: the linear and dB traces, the sonagraph rows and the
// peaks the cursors track.
//
// Magnitudes are in the 512-point transform's units (LongSpectrum.h), so the
// linear trace uses SpecToPoints' scale and the dB trace DbScale's.
#include <cstdint>
#include <span>
#include <vector>

#include "core/AnalyserState.h"
#include "core/SpectrumTrace.h"
#include "core/WindowFunction.h"
#include "display/Sonagraph.h"
#include "resolution/SpanMap.h"

namespace tavri {

// Column x shows the largest magnitude among the bins whose centres
// (k * hzPerBin) fall within its frequencies, so a narrow tone never
// vanishes between pixels. Where no bin centre falls within a column (bins
// wider than pixels) it shows the magnitude interpolated linearly between
// the two bins around the column's centre frequency (on a logarithmic span
// the centre between its edges in bins). Columns beyond the last
// bin show 0. out gets span.columns values, rounded to whole units.
void ProjectColumns(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span,
                    std::vector<std::int32_t>& out);

// The trace through the columns, point x at (x, y(column x)): linear as
// SpecToPoints (y = Trunc(base - value * 0.04 / (102 - gain)), may be
// negative) or dB as BuildSpectrumTrace (scale.dbRange > 0), base =
// displayHeight - 2. out gets one point per column.
void BuildColumnTrace(std::span<const std::int32_t> columns, const TraceScale& scale, int displayHeight,
                      std::vector<Point>& out);

// One sonagraph row of the columns into row `row` of the image, one pixel a
// column (columns beyond the image are dropped): grey by the grey sonagraph's
// rule applied to the linear trace's y at the image's height, or colour by
// the colour sonagraph's rule applied to the dB trace's y (colour true; a
// scale.dbRange of 0 shows DefaultDbRange). Columns right of the last one
// given keep what they held.
void WriteColumnRow(PixelBuffer image, int row, std::span<const std::int32_t> columns, const TraceScale& scale,
                    bool colour);
// The flow and sweep layouts of DrawSonagraph for column rows: flow moves
// the picture (every column of the image) down two rows and writes the new
// row into rows 0 and 1; sweep writes row sonaRow and advances it, wrapping
// to 0 after the bottom row (a sonaRow outside the image writes nothing and
// wraps to 0). SonaLayout::None does nothing.
void DrawColumnSonagraph(PixelBuffer image, std::span<const std::int32_t> columns, const TraceScale& scale, bool colour,
                         SonaLayout layout, std::uint16_t& sonaRow);

// The peaks the cursors follow, in Hz, found among the bins whose centres
// lie within the span (DC and the lowest bin never count; a bin's neighbours
// outside the span still decide whether it is a peak, so the flank of a tone
// outside the span is no peak). A peak is a local maximum: above the bin
// below it, and equal bins after it (a flat top, counted once at its lowest
// bin) end in a lower one; the last bin is never one. Among equal peaks the
// lowest bin wins. FSK's second peak must lie off the strongest one's main
// lobe: more bins away than the lobe's half width (rectangular 1, Hann 2,
// Blackman-Harris 4, flat-top 5), so at least 2, 3, 5 and 6 bins. Each
// peak's frequency is refined between bins by the interpolator matching the
// window (core/ToneInterpolation.h).
struct SpanPeaks {
  double markHz = -1;   // FSK: the lower of the two strongest peaks (the only one if one); CW: the strongest. -1: none
  double spaceHz = -1;  // FSK: the higher one; CW: not set (-1). -1: none
};
SpanPeaks TrackFskPeaks(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span, WindowKind window);
SpanPeaks TrackCwPeak(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span, WindowKind window);

}  // namespace tavri
