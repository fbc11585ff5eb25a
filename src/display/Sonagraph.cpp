#include "display/Sonagraph.h"

#include "display/SonagraphWalk.h"

namespace tavri {
namespace {

// The grey rule: a point's value is |65535 - (h - y)|, the pixel the low 8
// bits of the value in all four bytes.
struct GreyShade {
  int height;

  // Done in wrapping 32-bit arithmetic: only the low 8 bits are ever used,
  // and they do not depend on a wrap.
  std::uint32_t Start(std::int32_t y) const {
    const std::uint32_t v = 65535u - (static_cast<std::uint32_t>(height) - static_cast<std::uint32_t>(y));
    return static_cast<std::int32_t>(v) < 0 ? 0u - v : v;
  }
  std::uint32_t Pixel(std::uint32_t v) const { return (v & 0xFFu) * 0x01010101u; }
};

}  // namespace

std::uint32_t GreySonagraphPixel(int height, std::int32_t y) {
  const GreyShade shade{height};
  return shade.Pixel(shade.Start(y));
}

void WriteSonagraphRow(PixelBuffer image, int row, const Polyline& points, std::int32_t limit) {
  sonagraph_walk::WriteRow(image, row, points, limit, GreyShade{image.height});
}

// A flow refresh, as a picture, scrolls columns 0..limit-1 down by one row,
// writes row 0 and scrolls again; the walk's refresh moves the picture by two
// rows at once and copies the new row 0 into row 1, which leaves the same
// picture for half the memory traffic.
void DrawSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit, SonaLayout layout,
                   std::uint16_t& sonaRow) {
  sonagraph_walk::Refresh(image, points, limit, layout, sonaRow, GreyShade{image.height});
}

}  // namespace tavri
