#pragma once
// The colour scale of the colour sonagraph: the "inferno" map of
// Smith and van der Walt (published with matplotlib, CC0), 256 colours from
// black through purple and orange to pale yellow. Its lightness rises
// steadily from one end to the other, so a stronger signal is always a
// lighter colour, and it stays readable in grey and for colour-blind eyes.

#include <array>
#include <cstdint>

namespace tavri {

constexpr int ColourCount = 256;

// A colour of the published table, each channel 0..1.
struct MapColour {
  double red;
  double green;
  double blue;
};

// The published table, darkest first.
const std::array<MapColour, ColourCount>& InfernoTable();

// The table as pixels of a PixelBuffer (blue, green, red, fourth byte 255,
// i.e. 0xFFRRGGBB), each channel Round(channel * 255).
const std::array<std::uint32_t, ColourCount>& InfernoPixels();

}  // namespace tavri
