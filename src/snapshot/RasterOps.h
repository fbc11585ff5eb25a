#pragma once
// Ternary raster operations: how the bitmap records of metafiles (and the
// block fills that use no bitmap) combine a source bitmap's colour S, the
// brush's colour P and the picture's colour D, bit by bit.
//
// A raster operation code holds in its bits 16 to 23 the operation's truth
// table: the result bit for pattern bit p, source bit s and destination bit
// d is bit (p << 2 | s << 1 | d) of that byte. The low word (how Windows
// once compiled the operation) is not needed to carry it out.

#include <cstdint>

namespace tavri::gdi {

// The named operations that producers write.
constexpr std::uint32_t RopSrcCopy = 0x00CC0020;      // S
constexpr std::uint32_t RopSrcPaint = 0x00EE0086;     // S | D
constexpr std::uint32_t RopSrcAnd = 0x008800C6;       // S & D
constexpr std::uint32_t RopSrcInvert = 0x00660046;    // S ^ D
constexpr std::uint32_t RopSrcErase = 0x00440328;     // S & ~D
constexpr std::uint32_t RopNotSrcCopy = 0x00330008;   // ~S
constexpr std::uint32_t RopNotSrcErase = 0x001100A6;  // ~(S | D)
constexpr std::uint32_t RopMergeCopy = 0x00C000CA;    // P & S
constexpr std::uint32_t RopMergePaint = 0x00BB0226;   // ~S | D
constexpr std::uint32_t RopPatCopy = 0x00F00021;      // P
constexpr std::uint32_t RopPatPaint = 0x00FB0A09;     // P | ~S | D
constexpr std::uint32_t RopPatInvert = 0x005A0049;    // P ^ D
constexpr std::uint32_t RopDstInvert = 0x00550009;    // ~D
constexpr std::uint32_t RopBlackness = 0x00000042;    // 0
constexpr std::uint32_t RopWhiteness = 0x00FF0062;    // 1

// The operation `rop` applied to the bits of `pattern`, `source` and
// `destination` (any width: colours as 0xRRGGBB, say).
constexpr std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source,
                                  std::uint32_t destination) {
  const std::uint32_t table = (rop >> 16) & 0xFF;
  std::uint32_t result = 0;
  for (std::uint32_t index = 0; index < 8; ++index) {
    if ((table >> index & 1) == 0) continue;
    const std::uint32_t p = (index & 4) != 0 ? pattern : ~pattern;
    const std::uint32_t s = (index & 2) != 0 ? source : ~source;
    const std::uint32_t d = (index & 1) != 0 ? destination : ~destination;
    result |= p & s & d;
  }
  return result;
}

// Whether the result depends on the destination, the source or the
// pattern: whether flipping that input's bit changes any entry of the
// truth table.
constexpr bool RopUsesDestination(std::uint32_t rop) {
  const std::uint32_t table = (rop >> 16) & 0xFF;
  return ((table >> 1 ^ table) & 0x55) != 0;
}
constexpr bool RopUsesSource(std::uint32_t rop) {
  const std::uint32_t table = (rop >> 16) & 0xFF;
  return ((table >> 2 ^ table) & 0x33) != 0;
}
constexpr bool RopUsesPattern(std::uint32_t rop) {
  const std::uint32_t table = (rop >> 16) & 0xFF;
  return ((table >> 4 ^ table) & 0x0F) != 0;
}

}  // namespace tavri::gdi
