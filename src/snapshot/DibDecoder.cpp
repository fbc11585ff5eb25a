/*
 * Checks a device-independent bitmap's header against the bytes given and decodes the bitmap to a
 * QImage. CheckDibHeader turns the header into a DibLayout: the bytes taken by header, masks and
 * palette, plus the pixel byte count unless the bitmap is RLE. Decode then either converts
 * bitfields with masks wider than 8 bits itself, or wraps header and bits into an in-memory BMP
 * file built by QtBitmapFile for Qt's BMP reader. DecodeDib takes the two parts separately;
 * DecodePackedDib finds the bits after the info block.
 */
#include "snapshot/DibDecoder.h"

#include <QByteArray>

#include <array>
#include <bit>

#include "snapshot/PictureLimits.h"

namespace tavri {
namespace {

constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t V2HeaderSize = 52;
constexpr std::uint32_t V3HeaderSize = 56;
constexpr std::uint32_t Os2HeaderSize = 64;
constexpr std::uint32_t V4HeaderSize = 108;
constexpr std::uint32_t V5HeaderSize = 124;
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t FileHeaderSize = 14;

QImage Decode(ByteView info, const DibLayout& layout, ByteView bits);
std::array<std::uint32_t, 4> ColourMasks(ByteView info);

}  // namespace

bool HasWideColourMasks(ByteView info) {
  // Only bitfields bitmaps with an info-family header qualify; the 64-byte OS/2 header is excluded
  // because its compression 3 means Huffman coding.
  if (info.U32(0) < InfoHeaderSize || info.U32(0) == Os2HeaderSize || info.U32(16) != BiBitfields) return false;
  for (std::uint32_t mask : ColourMasks(info)) {
    // A mask is wide when, shifted down to its lowest set bit, it exceeds 8 bits: 0x3FF00000 gives
    // 0x3FF and is wide, while 0x00FF0000 gives 0xFF and is not.
    if (mask != 0 && (mask >> std::countr_zero(mask)) > 0xFF) return true;
  }
  return false;
}

bool KnownDibHeaderSize(std::uint32_t size) {
  return size == CoreHeaderSize || size == InfoHeaderSize || size == V2HeaderSize || size == V3HeaderSize ||
         size == Os2HeaderSize || size == V4HeaderSize || size == V5HeaderSize;
}

std::optional<DibLayout> CheckDibHeader(ByteView info) {
  const std::uint32_t headerSize = info.U32(0);
  if (!KnownDibHeaderSize(headerSize)) return std::nullopt;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = BiRgb;
  std::uint64_t colours = 0;
  std::uint64_t entrySize = 4;
  std::uint64_t masks = 0;
  // The 12-byte core header has 16-bit unsigned sizes and 3-byte palette entries, and always a
  // full palette up to 8 bits: 8 bits gives 256 x 3 = 768 bytes.
  if (headerSize == CoreHeaderSize && info.Has(0, CoreHeaderSize)) {
    width = info.U16(4);
    height = info.U16(6);
    bitCount = info.U16(10);
    entrySize = 3;
    colours = bitCount <= 8 ? (std::uint64_t{1} << bitCount) : 0;
  } else if (headerSize >= InfoHeaderSize && headerSize <= V5HeaderSize && info.Has(0, headerSize)) {
    width = info.I32(4);
    height = info.I32(8);
    bitCount = info.U16(14);
    compression = info.U32(16);
    const std::uint64_t used = info.U32(32);
    // At most 256 palette entries, and for 8 bits or fewer no more than the bit depth can index; 0
    // means the full palette, so a 4-bit bitmap with 0 has 16 entries of 4 bytes.
    if (used > 256) return std::nullopt;
    if (bitCount <= 8) {
      const std::uint64_t full = std::uint64_t{1} << bitCount;
      if (used > full) return std::nullopt;
      colours = used != 0 ? used : full;
    } else {
      colours = used;
    }
    // Only the 40-byte header is followed by three separate 4-byte masks; larger headers hold the
    // masks inside themselves.
    if (compression == BiBitfields && headerSize == InfoHeaderSize) masks = 12;
  } else {
    return std::nullopt;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    return std::nullopt;
  }
  const bool rle = compression == BiRle8 || compression == BiRle4;
  if (compression == BiRle8 && bitCount != 8) return std::nullopt;
  if (compression == BiRle4 && bitCount != 4) return std::nullopt;
  if (compression == BiBitfields && bitCount != 16 && bitCount != 32) return std::nullopt;
  // To OS/2, compression 3 is Huffman coding, which is not decoded.
  if (compression == BiBitfields && headerSize == Os2HeaderSize) return std::nullopt;
  if (compression > BiBitfields) return std::nullopt;
  const std::int64_t rows = height < 0 ? -height : height;  // height is a 32-bit value: no overflow
  if (rle && height < 0) return std::nullopt;
  if (!PictureSizeAllowed(width, rows)) return std::nullopt;

  DibLayout layout;
  // For a 40-byte header at 8 bits with 0 colours used, this is 40 + 0 + 256 x 4 = 1064.
  layout.infoBytes = headerSize + masks + colours * entrySize;
  layout.compressed = rle;
  if (!rle) {
    // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    layout.bitsBytes = stride * static_cast<std::uint64_t>(rows);
  }
  if (!info.Has(0, layout.infoBytes)) return std::nullopt;
  return layout;
}

namespace {

// The colour masks of a checked bitfields bitmap: red, green, blue and
// alpha (none in a 40- or 52-byte header).
std::array<std::uint32_t, 4> ColourMasks(ByteView info) {
  const std::uint32_t headerSize = info.U32(0);
  return {info.U32(40), info.U32(44), info.U32(48), headerSize >= V3HeaderSize ? info.U32(52) : 0};
}

// One channel of a pixel brought from its mask's width to 8 bits: a wider
// one keeps its top 8 bits; a narrower one (the 2-bit alpha beside 10-bit
// colours) is scaled to the full range, so that its largest value is
// opaque. 0 for an empty mask.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A 2-bit alpha mask 0xC0000000 has shift 30 and width 2; value 3 scales to (765 + 1) / 3 = 255
  // and value 1 to 85, while a 10-bit value 0x3FF keeps its top 8 bits, 255.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::bit_width(mask >> shift);
  const std::uint32_t value = ((pixel & mask) >> shift) & ((std::uint64_t{1} << width) - 1);
  if (width >= 8) return static_cast<int>(value >> (width - 8));
  const std::uint32_t largest = (1u << width) - 1;
  return static_cast<int>((value * 255 + largest / 2) / largest);
}

// A bitfields bitmap whose masks Qt's reader cannot scale, decoded here:
// 16 or 32 bits a pixel, rows bottom-up unless the height is negative.
QImage DecodeWideBitfields(ByteView info, ByteView bits) {
  const std::int64_t width = info.I32(4);
  const std::int64_t height = info.I32(8);
  const std::int64_t rows = height < 0 ? -height : height;
  const std::uint32_t bitCount = info.U16(14);
  const std::array<std::uint32_t, 4> masks = ColourMasks(info);
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
  // With an alpha mask the image keeps the decoded alpha; without one, every pixel is given 255.
  QImage image(static_cast<int>(width), static_cast<int>(rows),
               masks[3] != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int64_t y = 0; y < rows; ++y) {
    // A positive height stores the bottom row first, so output row 0 reads the last stored row.
    const std::uint64_t rowAt = stride * static_cast<std::uint64_t>(height < 0 ? y : rows - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (std::int64_t x = 0; x < width; ++x) {
      const std::uint64_t at = rowAt + static_cast<std::uint64_t>(x) * (bitCount / 8);
      const std::uint32_t pixel = bitCount == 16 ? bits.U16(at) : bits.U32(at);
      out[x] = qRgba(Channel(pixel, masks[0]), Channel(pixel, masks[1]), Channel(pixel, masks[2]),
                     masks[3] != 0 ? Channel(pixel, masks[3]) : 255);
    }
  }
  return image;
}

QImage Decode(ByteView info, const DibLayout& layout, ByteView bits) {
  // An RLE bitmap's compressed size is not known from its header, so all the bytes given are
  // passed on; otherwise exactly the computed size must be present, and anything beyond it is
  // dropped.
  const std::uint64_t bitsBytes = layout.compressed ? bits.Size() : layout.bitsBytes;
  if (bitsBytes == 0 || !bits.Has(0, bitsBytes)) return {};
  if (HasWideColourMasks(info)) return DecodeWideBitfields(info, bits);
  QImage image;
  if (!image.loadFromData(QtBitmapFile(info, layout, bits.Sub(0, bitsBytes)), "BMP")) return {};
  return image;
}

}  // namespace

QByteArray QtBitmapFile(ByteView info, const DibLayout& layout, ByteView bits) {
  const std::uint32_t headerSize = info.U32(0);
  const bool widen = headerSize == V2HeaderSize || headerSize == V3HeaderSize;
  // A 56-byte V3 header with no palette gives 56 - 56 + 108 = 108 bytes after widening.
  const std::uint64_t infoBytes = widen ? layout.infoBytes - headerSize + V4HeaderSize : layout.infoBytes;
  const std::uint64_t fileSize = FileHeaderSize + infoBytes + bits.Size();
  QByteArray file;
  file.reserve(static_cast<qsizetype>(fileSize));
  auto put32 = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto append = [&file](ByteView part) {
    file.append(reinterpret_cast<const char*>(part.Data()), static_cast<qsizetype>(part.Size()));
  };
  file.append('B');
  file.append('M');
  put32(static_cast<std::uint32_t>(fileSize));
  put32(0);
  // The pixel offset is the total of the two headers, so the bits follow the info block directly.
  put32(static_cast<std::uint32_t>(FileHeaderSize + infoBytes));
  if (widen) {
    // The V4 header begins with the V3 header's fields (the masks at 40 to
    // 56); the colour space and gamma that follow are left at zero.
    put32(V4HeaderSize);
    append(info.Sub(4, headerSize - 4));
    file.append(QByteArray(static_cast<qsizetype>(V4HeaderSize - headerSize), '\0'));
    // The palette that followed the original header is copied after the zero padding.
    append(info.Sub(headerSize, layout.infoBytes - headerSize));
  } else {
    append(info.Sub(0, layout.infoBytes));
  }
  append(bits);
  return file;
}

QImage DecodeDib(ByteView info, ByteView bits) {
  const std::optional<DibLayout> layout = CheckDibHeader(info);
  if (!layout) return {};
  return Decode(info, *layout, bits);
}

QImage DecodePackedDib(ByteView packed) {
  const std::optional<DibLayout> layout = CheckDibHeader(packed);
  if (!layout) return {};
  // In a packed DIB the bits begin at infoBytes, right after the palette.
  return Decode(packed, *layout, packed.From(layout->infoBytes));
}

}  // namespace tavri
