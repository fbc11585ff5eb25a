// Bitmap files with each header size that writers use, built here in the
// layout of each header (Photoshop and gdk-pixbuf's test pictures use the
// 52- and 56-byte headers): each decodes to the pixels it was made from,
// and a header of no known size is refused with a reason that names it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "snapshot/PictureLoader.h"

namespace tavri {
namespace {

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;
constexpr int Width = 5;  // rows of 24 and 16 bits need padding
constexpr int Height = 3;

// Colours that 16-bit 5-6-5 pixels hold exactly, and an alpha for each.
QRgb Pixel(int x, int y) {
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(0, 0, 255),  qRgb(255, 255, 255),
                          qRgb(0, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 255)};
  const QRgb c = colours[(x + 2 * y) % 7];
  return (c & 0x00FFFFFFu) | (static_cast<QRgb>((x + y) % 2 == 0 ? 255 : 128) << 24);
}

struct HeaderCase {
  std::uint32_t headerSize;
  int bits;
  std::uint32_t compression;
  bool alpha;  // the masks include an alpha mask
  friend void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.headerSize << "-byte header, " << c.bits << " bits";
  }
};

void Put16(QByteArray& out, std::uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A bottom-up bitmap file of the picture above with the header of `c`.
QByteArray MakeBitmap(const HeaderCase& c) {
  QByteArray header;
  Put32(header, c.headerSize);
  if (c.headerSize == 12) {
    Put16(header, Width);
    Put16(header, Height);
    Put16(header, 1);
    Put16(header, static_cast<std::uint32_t>(c.bits));
  } else {
    Put32(header, Width);
    Put32(header, Height);
    Put16(header, 1);
    Put16(header, static_cast<std::uint32_t>(c.bits));
    Put32(header, c.compression);
    for (int i = 0; i < 5; ++i) Put32(header, 0);  // image size, resolution, colours
  }
  QByteArray masks;
  if (c.compression == BiBitfields) {
    if (c.bits == 16) {
      Put32(masks, 0xF800);
      Put32(masks, 0x07E0);
      Put32(masks, 0x001F);
    } else {
      Put32(masks, 0x00FF0000);
      Put32(masks, 0x0000FF00);
      Put32(masks, 0x000000FF);
    }
    if (c.alpha) Put32(masks, 0xFF000000);
  }
  // BITMAPINFOHEADER's masks follow it; later headers hold them inside.
  if (c.headerSize == 40) {
    header.append(masks);
  } else if (c.headerSize > 40) {
    header.append(masks);
    header.append(QByteArray(static_cast<qsizetype>(c.headerSize) - header.size(), '\0'));
  }
  QByteArray rows;
  for (int y = Height - 1; y >= 0; --y) {
    const qsizetype start = rows.size();
    for (int x = 0; x < Width; ++x) {
      const QRgb p = Pixel(x, y);
      if (c.bits == 16) {
        Put16(rows, ((qRed(p) >> 3) << 11) | ((qGreen(p) >> 2) << 5) | (qBlue(p) >> 3));
      } else {
        rows.append(static_cast<char>(qBlue(p)));
        rows.append(static_cast<char>(qGreen(p)));
        rows.append(static_cast<char>(qRed(p)));
        if (c.bits == 32) rows.append(static_cast<char>(qAlpha(p)));
      }
    }
    while ((rows.size() - start) % 4 != 0) rows.append('\0');
  }
  QByteArray file("BM");
  Put32(file, static_cast<std::uint32_t>(14 + header.size() + rows.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + header.size()));
  return file + header + rows;
}

const HeaderCase KnownHeaders[] = {
    {12, 24, BiRgb, false},       {40, 24, BiRgb, false},        {40, 16, BiBitfields, false},
    {52, 16, BiBitfields, false}, {52, 32, BiBitfields, false},  {56, 32, BiBitfields, true},
    {56, 24, BiRgb, false},       {64, 24, BiRgb, false},        {108, 32, BiBitfields, true},
    {124, 32, BiBitfields, true}, {124, 16, BiBitfields, false},
};

class KnownHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(KnownHeader, DecodesToThePixelsItWasMadeFrom) {
  const HeaderCase& c = GetParam();
  const PictureResult result = DecodePicture(QStringLiteral("bmp"), MakeBitmap(c));
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  ASSERT_EQ(result.picture.size(), QSize(Width, Height));
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      QRgb expected = c.alpha ? Pixel(x, y) : (Pixel(x, y) | 0xFF000000u);
      // Five and six bits are widened by shifting, as the Windows graphics
      // interface widens them: 31 becomes 248.
      if (c.bits == 16) expected &= 0xFFF8FCF8u;
      const QRgb shown = result.picture.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
      EXPECT_EQ(shown, expected) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, KnownHeader, testing::ValuesIn(KnownHeaders),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                           return "Header" + std::to_string(info.param.headerSize) + "Bits" +
                                  std::to_string(info.param.bits);
                         });

TEST(Bitmaps, UnknownHeaderSizesAndOs2HuffmanAreRefusedNamingTheCause) {
  for (const std::uint32_t size : {16u, 44u, 60u, 100u, 123u}) {
    const PictureResult result = DecodePicture(QStringLiteral("bmp"), MakeBitmap({size, 24, BiRgb, false}));
    EXPECT_TRUE(result.picture.isNull());
    EXPECT_TRUE(result.error.contains(QStringLiteral("header of %1 bytes").arg(size))) << result.error.toStdString();
  }
  const PictureResult huffman = DecodePicture(QStringLiteral("bmp"), MakeBitmap({64, 24, BiBitfields, false}));
  EXPECT_TRUE(huffman.picture.isNull());
  EXPECT_TRUE(huffman.error.contains(QStringLiteral("Huffman"))) << huffman.error.toStdString();
}

// 10-bit colour (masks 0x3FF00000, 0xFFC00, 0x3FF, and a 2-bit alpha in
// the later headers): each colour keeps its top 8 bits and the alpha is
// scaled to 0..255, instead of the solid black that Qt's reader makes.
TEST(Bitmaps, TenBitColourMasksKeepTheirTopEightBits) {
  struct TenBit {
    std::uint32_t red, green, blue, alpha;  // 10 bits each, alpha 2 bits
    QRgb shown;
  };
  const TenBit pixels[] = {{1023, 0, 0, 3, qRgba(255, 0, 0, 255)},
                           {0, 1023, 512, 3, qRgba(0, 255, 128, 255)},
                           {256, 771, 1023, 1, qRgba(64, 192, 255, 85)},
                           {3, 0, 1020, 2, qRgba(0, 0, 255, 170)}};
  for (const std::uint32_t headerSize : {40u, 56u, 124u}) {
    SCOPED_TRACE(headerSize);
    const bool alpha = headerSize > 40;
    QByteArray header;
    Put32(header, headerSize);
    Put32(header, 2);
    Put32(header, static_cast<std::uint32_t>(-2));  // top-down
    Put16(header, 1);
    Put16(header, 32);
    Put32(header, BiBitfields);
    for (int i = 0; i < 5; ++i) Put32(header, 0);
    Put32(header, 0x3FF00000);
    Put32(header, 0x000FFC00);
    Put32(header, 0x000003FF);
    if (alpha) Put32(header, 0xC0000000);
    header.append(QByteArray(std::max<qsizetype>(0, static_cast<qsizetype>(headerSize) - header.size()), '\0'));
    QByteArray rows;
    for (const TenBit& p : pixels) Put32(rows, p.alpha << 30 | p.red << 20 | p.green << 10 | p.blue);
    QByteArray file("BM");
    Put32(file, static_cast<std::uint32_t>(14 + header.size() + rows.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + header.size()));
    const PictureResult result = DecodePicture(QStringLiteral("bmp"), file + header + rows);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_EQ(result.picture.size(), QSize(2, 2));
    const QImage shown = result.picture.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 4; ++i) {
      const QRgb expected = alpha ? pixels[i].shown : (pixels[i].shown | 0xFF000000u);
      EXPECT_EQ(shown.pixel(i % 2, i / 2), expected) << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace tavri
