#pragma once
// A 32-bit image for the sonagraph row writers' tests: its pixels all differ
// from each other, from any grey and from any colour of the map (fourth byte
// 0x01), with guard pixels right of each row and a guard row below, so a
// test sees exactly which pixels a writer touched and that it stayed inside.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/Sonagraph.h"

namespace tavri::test {

struct Canvas {
  static constexpr std::uint32_t kGuard = 0x02BADBADu;
  Canvas(int width, int height)
      : width(width),
        height(height),
        stride(width + 2),
        pixels(static_cast<std::size_t>(stride * (height + 1)), kGuard) {
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) pixels[r * stride + c] = Original(r, c);
  }
  // What pixel (r, c) holds before any writer ran.
  static std::uint32_t Original(int r, int c) { return 0x01000000u + r * 4096u + c; }
  PixelBuffer Buffer() { return {pixels.data(), width, height, stride}; }
  std::uint32_t At(int r, int c) const { return pixels[r * stride + c]; }
  bool GuardsIntact() const {
    for (int r = 0; r <= height; ++r)
      for (int c = 0; c < stride; ++c)
        if ((r == height || c >= width) && pixels[r * stride + c] != kGuard) return false;
    return true;
  }
  int width, height, stride;
  std::vector<std::uint32_t> pixels;
};

}  // namespace tavri::test
