// Ternary raster operations: each named operation against its formula on
// real colours, and which inputs each one reads.

#include <gtest/gtest.h>

#include <cstdint>

#include "snapshot/RasterOps.h"

namespace tavri::gdi {
namespace {

// Masks the 24 colour bits; operations that invert set the top byte too, so both sides of each
// comparison are masked before comparing.
constexpr std::uint32_t Colour = 0xFFFFFF;

// One named raster operation: its code, the formula it must equal on every pixel, and which of
// pattern, source and destination it reads.
struct NamedRop {
  const char* name;
  std::uint32_t code;
  std::uint32_t (*formula)(std::uint32_t p, std::uint32_t s, std::uint32_t d);
  bool pattern, source, destination;  // the inputs it reads
};

// Each entry's flags must match what its formula reads: PATINVERT, p ^ d, reads pattern and
// destination but not source.
const NamedRop NamedRops[] = {
    {"SRCCOPY", RopSrcCopy, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }, false, true, false},
    {"SRCPAINT", RopSrcPaint, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }, false, true, true},
    {"SRCAND", RopSrcAnd, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }, false, true, true},
    {"SRCINVERT", RopSrcInvert, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }, false, true,
     true},
    {"SRCERASE", RopSrcErase, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & ~d; }, false, true,
     true},
    {"NOTSRCCOPY", RopNotSrcCopy, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return ~s; }, false, true, false},
    {"NOTSRCERASE", RopNotSrcErase, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~(s | d); }, false,
     true, true},
    {"MERGECOPY", RopMergeCopy, [](std::uint32_t p, std::uint32_t s, std::uint32_t) { return p & s; }, true, true,
     false},
    {"MERGEPAINT", RopMergePaint, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~s | d; }, false, true,
     true},
    {"PATCOPY", RopPatCopy, [](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; }, true, false, false},
    {"PATPAINT", RopPatPaint, [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return p | ~s | d; }, true, true,
     true},
    {"PATINVERT", RopPatInvert, [](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }, true, false,
     true},
    {"DSTINVERT", RopDstInvert, [](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; }, false, false, true},
    {"BLACKNESS", RopBlackness, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; }, false, false, false},
    {"WHITENESS", RopWhiteness, [](std::uint32_t, std::uint32_t, std::uint32_t) { return Colour; }, false, false,
     false},
};

TEST(RasterOps, EachNamedOperationCombinesPatternSourceAndDestination) {
  struct Pixels {
    std::uint32_t pattern, source, destination;
  };
  // A shadow's grey on blue, black and white masks, and colours with every
  // bit pattern.
  const Pixels pixels[] = {{0x3366CC, 0x808080, 0x3366CC},
                           {0x000000, 0xFFFFFF, 0x123456},
                           {0xFFFFFF, 0x000000, 0xFEDCBA},
                           {0xC35A0F, 0x3399F0, 0x5AA5E1}};
  // Fifteen operations times four pixel triples make sixty checks; each failure names the
  // operation and the three inputs in hex.
  for (const NamedRop& rop : NamedRops) {
    for (const Pixels& px : pixels) {
      EXPECT_EQ(ApplyRop3(rop.code, px.pattern, px.source, px.destination) & Colour,
                rop.formula(px.pattern, px.source, px.destination) & Colour)
          << rop.name << " P " << std::hex << px.pattern << " S " << px.source << " D " << px.destination;
    }
    // The read flags are checked once per operation, since they depend on the code alone and not
    // on the pixels.
    EXPECT_EQ(RopUsesPattern(rop.code), rop.pattern) << rop.name;
    EXPECT_EQ(RopUsesSource(rop.code), rop.source) << rop.name;
    EXPECT_EQ(RopUsesDestination(rop.code), rop.destination) << rop.name;
  }
}

// The low word of a code is not part of the operation: a code with only
// its truth table set does the same.
TEST(RasterOps, OnlyTheTruthTableCounts) {
  // 0x66 is SRCINVERT's truth table: with the standard pattern 0xF0, source 0xCC and destination
  // 0xAA, 0xCC ^ 0xAA = 0x66, so 0x3399F0 ^ 0x5AA5E1 = 0x693C11 is expected despite a zero low
  // word.
  EXPECT_EQ(ApplyRop3(0x00660000, 0, 0x3399F0, 0x5AA5E1), 0x3399F0u ^ 0x5AA5E1u);
  // Truth table 0xAA equals the destination column itself, so the result is D whatever the pattern
  // and source are.
  EXPECT_EQ(ApplyRop3(0x00AA0029, 0xFFFFFF, 0x123456, 0x5AA5E1) & Colour, 0x5AA5E1u) << "the no-op keeps D";
}

}  // namespace
}  // namespace tavri::gdi
