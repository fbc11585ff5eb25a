#pragma once
// Device-independent bitmaps embedded in metafile records: a BITMAPINFO
// (header, colour masks, palette) and the pixel bits.
//
// The header is checked here against the sizes of the two parts and against
// the picture limits before anything is decoded; the pixels are then decoded
// by Qt's bitmap reader from a bitmap file assembled in memory. (Bitmaps
// whose colour table holds palette indices, DIB_PAL_COLORS, refer to a
// logical palette that the player does not keep; the record readers skip
// them.)

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>

#include "snapshot/ByteView.h"

namespace tavri {

// What a bitmap header says about the bytes that follow it.
struct DibLayout {
  std::uint64_t infoBytes = 0;  // header, colour masks and palette
  std::uint64_t bitsBytes = 0;  // pixel bytes of an uncompressed bitmap; 0 when compressed
  bool compressed = false;      // run-length encoded
};

// Checks a BITMAPINFO (core, info or later header): a known header size,
// bit depth and compression, a size within the picture limits, and a
// palette that fits in `info`. Nothing when any of it fails.
std::optional<DibLayout> CheckDibHeader(ByteView info);

// Header sizes in bytes that CheckDibHeader knows: BITMAPCOREHEADER (12),
// BITMAPINFOHEADER (40), BITMAPV2INFOHEADER (52) and BITMAPV3INFOHEADER
// (56) with their colour masks inside, OS/2's BITMAPINFOHEADER2 (64),
// BITMAPV4HEADER (108) and BITMAPV5HEADER (124).
bool KnownDibHeaderSize(std::uint32_t size);

// Whether a checked bitfields bitmap has a colour mask wider than 8 bits
// (10-bit colour: masks 0x3FF00000, 0xFFC00, 0x3FF). Qt's bitmap reader
// turns such channels black; DecodeDib decodes them itself, scaling each
// channel to 8 bits.
bool HasWideColourMasks(ByteView info);

// A bitmap file that Qt's bitmap reader takes, holding the checked bitmap
// `info` (header, masks, palette) and `bits`. Qt knows every header size
// above but 52 and 56, which are widened to 108 bytes keeping their masks.
QByteArray QtBitmapFile(ByteView info, const DibLayout& layout, ByteView bits);

// A null image when the bitmap is damaged, too large or of a kind not
// decoded (see above).
QImage DecodeDib(ByteView info, ByteView bits);

// A packed DIB: the BITMAPINFO immediately followed by the bits, as in the
// bitmap records of Windows metafiles.
QImage DecodePackedDib(ByteView packed);

}  // namespace tavri
