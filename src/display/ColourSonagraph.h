#pragma once
// The colour sonagraph: the grey sonagraph's rows, flow and sweep
// (Sonagraph.h) with the colours of the inferno map (ColourMap.h) in place
// of the grey rule.
//
// Its points are a dB trace built at the image's height (BuildSpectrumTrace),
// so a point's y tells its level in the dB window: in an image h rows tall
// with base = h - 2 (at least 1), y is first clamped to 0..base and gets
// the colour index Trunc(255 * (base - y) / base). The top of the window
// and above (y <= 0) get the map's top colour, silence (y >= base) its
// bottom colour. Between two points the walk steps y exactly as the grey
// walk steps its value, and each pixel takes the colour of its own y.

#include <cstdint>

#include "core/AnalyserState.h"
#include "display/Sonagraph.h"

namespace tavri {

// The colour of a point at y in an image `height` rows tall (the rule above).
std::uint32_t ColourSonagraphPixel(int height, std::int32_t y);

// WriteSonagraphRow with colours, out to both edges: besides the walk's
// columns, columns 1..x[1] take point 1's colour and columns x[m]..L (m the
// last point the walk reaches, L = `limit`, at most the last column) take
// point m's, so a row spans the image where the grey row leaves its edges
// as they were. A row the walk does not reach (x[2] >= L) is not written.
void WriteColourSonagraphRow(PixelBuffer image, int row, const Polyline& points, std::int32_t limit);

// DrawSonagraph with colours: the same flow, sweep and row wrapping; flow
// scrolls columns 0..L (the grey flow leaves column L in place).
void DrawColourSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit, SonaLayout layout,
                         std::uint16_t& sonaRow);

}  // namespace tavri
