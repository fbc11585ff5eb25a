#include "resolution/ColumnSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/DbScale.h"
#include "core/Numeric.h"
#include "display/ColourSonagraph.h"
#include "display/SonagraphWalk.h"

namespace tavri {
namespace {

// A magnitude as a whole number of units, kept within the int32 range
// (a value that is not a number counts as silence).
std::int32_t WholeUnits(Extended value) {
  if (!(value > 0)) return 0;
  constexpr Extended largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value >= largest ? largest : Round(value));
}

// The scale of a sonagraph row: the grey rule reads the linear trace, the
// colour rule the dB trace (at the default range when none is set).
TraceScale RowScale(const TraceScale& scale, bool colour) {
  if (!colour) return {scale.gain, 0};
  return {scale.gain, scale.dbRange != 0 ? scale.dbRange : DefaultDbRange};
}

}  // namespace

void ProjectColumns(std::span<const double> magnitudes, double hzPerBin, const SpanMap& span,
                    std::vector<std::int32_t>& out) {
  out.assign(static_cast<std::size_t>(std::max(span.columns, 0)), 0);
  if (magnitudes.empty() || !(hzPerBin > 0)) return;
  const auto lastBin = static_cast<std::int64_t>(magnitudes.size()) - 1;
  // Column edges in bins: column x covers bins from edge(x), inclusive, to
  // edge(x + 1), exclusive, so a bin centre on an edge belongs to exactly
  // one column, the one on its right. The edges are the cursor's frequencies
  // (SpanMap::ColumnHz), so a bin lies in the column a cursor on it reads.
  const Extended start = span.startHz;
  const Extended width = static_cast<Extended>(span.stopHz) - span.startHz;
  const auto edge = [&](int x) {
    if (span.log) return static_cast<Extended>(span.ColumnHz(x)) / hzPerBin;
    return (start + static_cast<Extended>(x) * width / span.columns) / hzPerBin;
  };

  Extended to = edge(0);
  for (int x = 0; x < span.columns; ++x) {
    const Extended from = to;  // each column starts where the one before ends
    to = edge(x + 1);
    const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(from)), 0);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(to)) - 1, lastBin);
    if (first <= last) {
      out[static_cast<std::size_t>(x)] =
          WholeUnits(*std::max_element(magnitudes.begin() + first, magnitudes.begin() + last + 1));
      continue;
    }
    // No bin centre within the column: the line between the bins around its
    // centre, or nothing beyond the last bin.
    const Extended centre = (from + to) / 2;
    if (centre >= lastBin || centre < 0) continue;
    const auto below = static_cast<std::int64_t>(std::floor(centre));
    const Extended a = magnitudes[static_cast<std::size_t>(below)];
    const Extended b = magnitudes[static_cast<std::size_t>(below + 1)];
    out[static_cast<std::size_t>(x)] = WholeUnits(a + (centre - below) * (b - a));
  }
}

void BuildColumnTrace(std::span<const std::int32_t> columns, const TraceScale& scale, int displayHeight,
                      std::vector<Point>& out) {
  const TracePixelScale pixels(scale, displayHeight);
  out.resize(columns.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    out[x] = {static_cast<std::int32_t>(x), pixels.Y(columns[x])};
  }
}

void WriteColumnRow(PixelBuffer image, int row, std::span<const std::int32_t> columns, const TraceScale& scale,
                    bool colour) {
  if (row < 0 || row >= image.height) return;
  const TracePixelScale pixels(RowScale(scale, colour), image.height);
  std::uint32_t* const line = sonagraph_walk::RowStart(image, row);
  const std::size_t count = std::min(columns.size(), static_cast<std::size_t>(std::max(image.width, 0)));
  for (std::size_t x = 0; x < count; ++x) {
    const std::int32_t y = pixels.Y(columns[x]);
    line[x] = colour ? ColourSonagraphPixel(image.height, y) : GreySonagraphPixel(image.height, y);
  }
}

void DrawColumnSonagraph(PixelBuffer image, std::span<const std::int32_t> columns, const TraceScale& scale, bool colour,
                         SonaLayout layout, std::uint16_t& sonaRow) {
  sonagraph_walk::RefreshRows(image, image.width, layout, sonaRow, [&](PixelBuffer target, int row) {
    WriteColumnRow(target, row, columns, scale, colour);
  });
}

}  // namespace tavri
