#include "snapshot/IconDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <optional>

#include "snapshot/DibDecoder.h"
#include "snapshot/PictureLimits.h"

namespace tavri {
namespace {

constexpr std::uint64_t DirectoryEntrySize = 16;
constexpr std::uint64_t DirectoryStart = 6;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(ByteView image) {
  if (!image.Has(0, sizeof PngSignature)) return false;
  for (std::size_t i = 0; i < sizeof PngSignature; ++i) {
    if (image.U8(i) != PngSignature[i]) return false;
  }
  return true;
}

std::uint32_t BigEndian32(ByteView view, std::uint64_t at) {
  return (std::uint32_t{view.U8(at)} << 24) | (std::uint32_t{view.U8(at + 1)} << 16) |
         (std::uint32_t{view.U8(at + 2)} << 8) | view.U8(at + 3);
}

// What makes one image better than another: its size, then its colours.
struct Merit {
  std::int64_t pixels = 0;
  std::uint32_t bits = 0;
  bool operator>(const Merit& other) const {
    return pixels != other.pixels ? pixels > other.pixels : bits > other.bits;
  }
};

// The image's own header, not the directory (whose sizes and depths are
// often 0 or wrong), says what it holds. A PNG image counts as 32 bits.
Merit MeritOf(ByteView image) {
  if (IsPng(image)) {
    return {std::int64_t{BigEndian32(image, 16)} * BigEndian32(image, 20), 32};
  }
  if (image.U32(0) == CoreHeaderSize) {
    return {std::int64_t{image.U16(4)} * (image.U16(6) / 2), image.U16(10)};
  }
  const std::int64_t height = image.I32(8) < 0 ? -std::int64_t{image.I32(8)} : image.I32(8);
  return {std::int64_t{image.I32(4) < 0 ? 0 : image.I32(4)} * (height / 2), image.U16(14)};
}

PictureResult DecodePng(ByteView image) {
  QBuffer buffer;
  buffer.setData(reinterpret_cast<const char*>(image.Data()), static_cast<qsizetype>(image.Size()));
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid()) return {{}, QStringLiteral("the icon's PNG image is damaged")};
  if (!PictureSizeAllowed(size.width(), size.height())) {
    return {{}, PictureTooLargeText(size.width(), size.height())};
  }
  QImage picture = reader.read();
  if (picture.isNull()) return {{}, QStringLiteral("the icon's PNG image is damaged: %1").arg(reader.errorString())};
  return {picture, {}};
}

// Transparency from the fourth byte of 32-bit pixels, when any of them
// uses it; `colour` is ARGB32.
bool ApplyAlphaBytes(QImage& colour, ByteView bits, bool bottomUp) {
  const std::uint64_t stride = std::uint64_t{4} * static_cast<std::uint64_t>(colour.width());
  bool any = false;
  for (std::uint64_t i = 3; i < stride * static_cast<std::uint64_t>(colour.height()) && !any; i += 4) {
    any = bits.U8(i) != 0;
  }
  if (!any) return false;
  for (int y = 0; y < colour.height(); ++y) {
    const std::uint64_t row = static_cast<std::uint64_t>(bottomUp ? colour.height() - 1 - y : y) * stride;
    auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < colour.width(); ++x) {
      line[x] = (line[x] & 0x00FFFFFFu) | (QRgb{bits.U8(row + 4 * static_cast<std::uint64_t>(x) + 3)} << 24);
    }
  }
  return true;
}

// Pixels whose AND-mask bit is set become transparent. A mask cut short by
// the end of the image is not applied.
void ApplyAndMask(QImage& colour, ByteView mask, bool bottomUp) {
  const std::uint64_t stride = ((static_cast<std::uint64_t>(colour.width()) + 31) / 32) * 4;
  if (!mask.Has(0, stride * static_cast<std::uint64_t>(colour.height()))) return;
  for (int y = 0; y < colour.height(); ++y) {
    const std::uint64_t row = static_cast<std::uint64_t>(bottomUp ? colour.height() - 1 - y : y) * stride;
    auto* line = reinterpret_cast<QRgb*>(colour.scanLine(y));
    for (int x = 0; x < colour.width(); ++x) {
      const auto bit = static_cast<unsigned>(x);
      if (((mask.U8(row + bit / 8) >> (7 - bit % 8)) & 1) != 0) line[x] = 0;
    }
  }
}

PictureResult DecodeBitmapImage(ByteView image) {
  if (!image.Has(0, CoreHeaderSize)) return {{}, QStringLiteral("the icon's best image has a damaged header")};
  // The header's height counts the colour image and the mask: halve it.
  QByteArray copy(reinterpret_cast<const char*>(image.Data()), static_cast<qsizetype>(image.Size()));
  const bool core = image.U32(0) == CoreHeaderSize;
  if (core) {
    const std::uint16_t half = image.U16(6) / 2;
    copy[6] = static_cast<char>(half & 0xFF);
    copy[7] = static_cast<char>(half >> 8);
  } else {
    const std::uint32_t half = static_cast<std::uint32_t>(image.I32(8) / 2);
    for (int i = 0; i < 4; ++i) copy[8 + i] = static_cast<char>((half >> (8 * i)) & 0xFF);
  }
  const ByteView info(reinterpret_cast<const std::uint8_t*>(copy.constData()), static_cast<std::size_t>(copy.size()));
  const std::optional<DibLayout> layout = CheckDibHeader(info);
  if (!layout || layout->compressed) return {{}, QStringLiteral("the icon's best image has a damaged header")};
  const ByteView bits = info.From(layout->infoBytes);
  QImage colour = DecodeDib(info, bits);
  if (colour.isNull()) return {{}, QStringLiteral("the icon's best image is cut short")};
  colour = colour.convertToFormat(QImage::Format_ARGB32);
  const bool bottomUp = core || info.I32(8) > 0;
  const std::uint32_t bitCount = core ? info.U16(10) : info.U16(14);
  if (bitCount != 32 || !ApplyAlphaBytes(colour, bits, bottomUp)) {
    ApplyAndMask(colour, bits.From(layout->bitsBytes), bottomUp);
  }
  return {colour, {}};
}

}  // namespace

PictureResult DecodeIcon(ByteView file) {
  // The directory: a reserved word, the type (1 for icons), the image
  // count, then an entry of 16 bytes an image ending in its data's size
  // and offset, which must lie in the file.
  const std::uint64_t count = file.U16(4);
  if (file.U16(0) != 0 || file.U16(2) != 1 || count == 0 || !file.HasArray(DirectoryStart, count, DirectoryEntrySize)) {
    return {{}, QStringLiteral("not an icon file")};
  }
  std::optional<ByteView> best;
  Merit bestMerit;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = DirectoryStart + DirectoryEntrySize * i;
    const std::uint64_t size = file.U32(entry + 8);
    const std::uint64_t offset = file.U32(entry + 12);
    if (!file.Has(offset, size)) return {{}, QStringLiteral("the icon directory is damaged")};
    const ByteView image = file.Sub(offset, size);
    const Merit merit = MeritOf(image);
    if (!best || merit > bestMerit) {
      best = image;
      bestMerit = merit;
    }
  }
  return IsPng(*best) ? DecodePng(*best) : DecodeBitmapImage(*best);
}

}  // namespace tavri
