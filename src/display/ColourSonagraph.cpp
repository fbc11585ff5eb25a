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
  explicit ColourShade(int height)
      : base_(std::max(height - 2, 1)), pixels_(InfernoPixels().data()) {}

  std::uint32_t Start(std::int32_t y) const { return static_cast<std::uint32_t>(y); }

  std::uint32_t Pixel(std::uint32_t v) const {
    const std::int64_t y = std::clamp<std::int64_t>(static_cast<std::int32_t>(v), 0, base_);
    return pixels_[(ColourCount - 1) * (base_ - y) / base_];
  }

 private:
  std::int64_t base_;
  const std::uint32_t* pixels_;
};

}  // namespace

std::uint32_t ColourSonagraphPixel(int height, std::int32_t y) {
  const ColourShade shade(height);
  return shade.Pixel(shade.Start(y));
}

void WriteColourSonagraphRow(PixelBuffer image, int row, const Polyline& points,
                             std::int32_t limit) {
  sonagraph_walk::WriteRow(image, row, points, limit, ColourShade(image.height));
}

void DrawColourSonagraph(PixelBuffer image, const Polyline& points, std::int32_t limit,
                         SonaLayout layout, std::uint16_t& sonaRow) {
  sonagraph_walk::Refresh(image, points, limit, layout, sonaRow, ColourShade(image.height));
}

}  // namespace tavri
