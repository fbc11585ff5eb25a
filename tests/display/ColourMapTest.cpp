/*
 * Checks the Inferno colour table in two ways. CIE lightness, computed from sRGB by the helper
 * below, rises strictly from below 1 to above 97. The packed pixels at indices 0, 128 and 255
 * match the map's published colours.
 */
#include "display/ColourMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace tavri {
namespace {

// CIE L* (D65) of an sRGB colour with channels 0..1.
double Lightness(const MapColour& c) {
  // Undoes the sRGB transfer curve: linear below 0.04045, a 2.4 power above.
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const double y = 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
  // L* uses the cube-root branch above 216/24389 and the linear branch below it.
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

TEST(ColourMapTest, LightnessRisesStrictlyFromBlackToPaleYellow) {
  const auto& table = InfernoTable();
  double previous = -1;
  for (int i = 0; i < ColourCount; ++i) {
    const double l = Lightness(table[i]);
    EXPECT_GT(l, previous) << "entry " << i;
    previous = l;
  }
  EXPECT_LT(Lightness(table.front()), 1.0);
  EXPECT_GT(Lightness(table.back()), 97.0);
}

TEST(ColourMapTest, PixelsAreTheMapsPublishedEightBitColours) {
  // Inferno's published hex colours at its ends and middle.
  struct Case {
    int index;
    std::uint32_t rgb;
  };
  const Case cases[] = {{0, 0x000004}, {128, 0xBC3754}, {255, 0xFCFFA4}};
  // Each packed pixel has 0xFF in its top byte over 0xRRGGBB.
  for (const Case& c : cases) EXPECT_EQ(InfernoPixels()[c.index], 0xFF000000u | c.rgb) << c.index;
}

}  // namespace
}  // namespace tavri
