#include "display/ColourSonagraph.h"

#include <algorithm>

#include "display/ColourMap.h"
#include "display/SonagraphWalk.h"

namespace tavri {
namespace {

// Values are the points' y in wrapping 32-bit arithmetic; a pixel reads
// its value back as a signed y.
class ColourShade {
 public:
  explicit ColourShade(int height) : base_(std::max(height - 2, 1)), pixels_(InfernoPixels().data()) {}

  std::uint32_t Start(std::int32_t y) const { return static_cast<std::uint32_t>(y); }

  std::uint32_t Pixel(std::uint32_t v) const {
    const std::int64_t y = std::clamp<std::int64_t>(static_cast<std::int32_t>(v), 0, base_);
    return pixels_[(ColourCount - 1) * (base_ - y) / base_];
  }

 private:
  std::int64_t base_;
  const std::uint32_t* pixels_;
};

// The walk leaves columns 1..x[1] and x[m]..L alone (m the last point whose
// successor lies left of L), which keep the image's background: on a dark
// map those show as bright stripes at both edges. A colour row carries point
// 1's colour to the left edge and point m's to column L instead. A row the
// walk does not reach at all (x[2] >= L) stays unwritten, as a grey one does.
void ExtendRowToTheEdges(PixelBuffer image, int row, const Polyline& points, std::int32_t limit,
                         const ColourShade& shade) {
  if (row < 0 || row >= image.height || points[2].x >= limit) return;
  std::uint32_t* const line = sonagraph_walk::RowStart(image, row);
  const std::int64_t last = std::min<std::int64_t>(limit, image.width - 1);
  const auto fill = [&](std::int64_t from, std::int64_t to, std::int32_t y) {
    const std::uint32_t pixel = shade.Pixel(shade.Start(y));
    for (std::int64_t x = std::max<std::int64_t>(from, 0); x <= std::min(to, last); ++x) line[x] = pixel;
  };
  int m = 2;
  while (m < PointCount && points[m + 1].x < limit) ++m;
  fill(1, points[1].x, points[1].y);
  fill(points[m].x, last, points[m].y);
}

}  // namespace

std::uint32_t ColourSonagraphPixel(int height, std::int32_t y) {
  const ColourShade shade(height);
  return shade.Pixel(shade.Start(y));
}

void WriteColourSonagraphRow(PixelBuffer image, int row, const Polyline& points, std::int32_t limit) {
  const ColourShade shade(image.height);
  sonagraph_walk::WriteRow(image, row, points, limit, shade);
  ExtendRowToTheEdges(image, row, points, limit, shade);
}

// Flow scrolls columns 0..L, all that a colour row writes.
void DrawColourSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit, SonaLayout layout,
                         std::uint16_t& sonaRow) {
  const std::int32_t scrolled = limit < 0 ? 0 : limit >= image.width ? image.width : limit + 1;
  sonagraph_walk::RefreshRows(image, scrolled, layout, sonaRow, [&](PixelBuffer target, int row) {
    WriteColourSonagraphRow(target, row, points, limit);
  });
}

}  // namespace tavri
