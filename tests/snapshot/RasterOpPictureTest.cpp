// Raster operations as pictures show them: the bitmap records and block
// fills of both metafile kinds combine the bitmap S, the brush P and what
// is already drawn D (a mask ANDed, then a picture ORed, as LibreOffice
// draws shadows and transparent objects); shapes drawn with binary raster
// operations over the empty background show as they would on white.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestPictures.h"
#include "snapshot/PictureLoader.h"
#include "snapshot/RasterOps.h"

namespace tavri {
namespace {

using Formula = std::uint32_t (*)(std::uint32_t p, std::uint32_t s, std::uint32_t d);

// `rop` is the ternary raster operation written into the record, `formula` gives the expected
// colour from P, S and D in that order, and `name` labels failures.
struct RopCase {
  const char* name;
  std::uint32_t rop;
  Formula formula;
};

// Every raster operation that producers write into bitmap records.
const RopCase BitmapRops[] = {
    {"SRCCOPY", gdi::RopSrcCopy, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }},
    {"SRCPAINT", gdi::RopSrcPaint, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }},
    {"SRCAND", gdi::RopSrcAnd, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }},
    {"SRCINVERT", gdi::RopSrcInvert, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }},
    {"SRCERASE", gdi::RopSrcErase, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", gdi::RopNotSrcCopy, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return ~s; }},
    {"NOTSRCERASE", gdi::RopNotSrcErase, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", gdi::RopMergeCopy, [](std::uint32_t p, std::uint32_t s, std::uint32_t) { return p & s; }},
    {"MERGEPAINT", gdi::RopMergePaint, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~s | d; }},
    {"PATCOPY", gdi::RopPatCopy, [](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; }},
    {"PATPAINT", gdi::RopPatPaint, [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", gdi::RopPatInvert, [](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }},
    {"DSTINVERT", gdi::RopDstInvert, [](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; }},
    {"BLACKNESS", gdi::RopBlackness, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; }},
    {"WHITENESS", gdi::RopWhiteness, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFFFFu; }},
};

// Placement of the three inputs. (45, 20) lies over both the rectangle and the bitmap, (65, 20)
// over the bitmap alone, (20, 35) over the rectangle alone, and (2, 45) over neither.
constexpr std::uint32_t Drawn = 0x3399F0;   // D: a rectangle (10, 10)-(60, 40)
// A bitmap of 40 x 30 placed at (30, 5) covers x 30 to 69 and y 5 to 34.
constexpr std::uint32_t Source = 0xC35A0F;  // S: the bitmap, on (30, 5)-(70, 35)
constexpr std::uint32_t Brush = 0x5AA5E1;   // P: the selected brush
constexpr std::uint32_t White = 0xFFFFFF;
constexpr int BitmapWidth = 40;
constexpr int BitmapHeight = 30;

// The shift binds before '&', so each channel is (rgb >> n) & 0xFF. For example, 0xC35A0F gives
// 0xC3, 0x5A, 0x0F.
U_COLORREF Ref(std::uint32_t rgb) {
  return U_RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// A bitmap of one colour, 32 bits a pixel, bottom-up.
struct SolidDib {
  // `header` is declared first, so it is already set up when the body builds `info` from it. With
  // 32 bits a pixel no colour table is passed.
  explicit SolidDib(std::uint32_t rgb) : pixels(BitmapWidth * BitmapHeight, rgb) {
    info = bitmapinfo_set(header, nullptr);
  }
  // `info` is released with std::free, and copies are deleted so that no two objects free the same
  // block.
  ~SolidDib() { std::free(info); }
  SolidDib(const SolidDib&) = delete;
  SolidDib& operator=(const SolidDib&) = delete;
  // 40 x 30 pixels x 4 bytes = 4800, the same image size the header states.
  std::uint32_t Bytes() const { return static_cast<std::uint32_t>(pixels.size() * 4); }
  // Points into `pixels`. Changes made to `pixels` before a record is added, as the mask test
  // does, show in that record.
  char* Bits() { return reinterpret_cast<char*>(pixels.data()); }

  // 40 x 30, one plane, 32 bits uncompressed, 4800 bytes, 3780 pixels a metre each way. The height
  // is positive, so the first row in memory is the bottom row.
  U_BITMAPINFOHEADER header =
      bitmapinfoheader_set(BitmapWidth, BitmapHeight, 1, 32, U_BI_RGB, BitmapWidth* BitmapHeight * 4, 3780, 3780, 0, 0);
  std::vector<std::uint32_t> pixels;
  PU_BITMAPINFO info = nullptr;
};

// The pixel at `at` as it shows laid on white, from the premultiplied
// colour and its coverage: exact, with no rounding of Qt's blending.
std::uint32_t OnWhite(const QImage& picture, QPoint at) {
  // In premultiplied form each channel is already scaled by the alpha, so laying the pixel on
  // white only adds the uncovered part. For example, alpha 128 and red 64 give 64 + 127 = 191.
  const QRgb p = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(at);
  const int uncovered = 255 - qAlpha(p);
  // A premultiplied channel never exceeds its alpha, so every sum stays within 255.
  return static_cast<std::uint32_t>((qRed(p) + uncovered) << 16 | (qGreen(p) + uncovered) << 8 |
                                    (qBlue(p) + uncovered));
}

// A way to draw the bitmap. `file` builds the whole metafile for one raster operation, and
// `extension` picks its decoder.
struct Record {
  const char* name;
  const char* extension;
  std::function<QByteArray(std::uint32_t rop)> file;
};

// Each bitmap record, drawing the bitmap over the rectangle with the brush
// selected.
const Record BitmapRecords[] = {
    {"EMR_STRETCHDIBITS", "emf",
     [](std::uint32_t rop) {
       // Every record draws the same scene: D as a rectangle without outline, then P selected, so
       // that operations reading the brush find it, then the bitmap.
       return test::MakeEmf(96, 48, [rop](EMFTRACK* et, EMFHANDLES* eht) {
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(et, createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(et, selectobject_set(U_NULL_PEN, eht));
         test::Add(et, selectobject_set(drawn, eht));
         test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
         test::Add(et, selectobject_set(brush, eht));
         SolidDib dib(Source);
         // The bitmap is drawn one to one: 40 x 30 source pixels onto 40 x 30 at (30, 5), within
         // the bounds (30, 5)-(69, 34).
         test::Add(et, U_EMRSTRETCHDIBITS_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30),
                                              point32_set(0, 0), point32_set(BitmapWidth, BitmapHeight),
                                              U_DIB_RGB_COLORS, rop, dib.info, dib.Bytes(), dib.Bits()));
       });
     }},
    {"EMR_BITBLT", "emf",
     [](std::uint32_t rop) {
       return test::MakeEmf(96, 48, [rop](EMFTRACK* et, EMFHANDLES* eht) {
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(et, createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(et, selectobject_set(U_NULL_PEN, eht));
         test::Add(et, selectobject_set(drawn, eht));
         test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
         test::Add(et, selectobject_set(brush, eht));
         SolidDib dib(Source);
         // Uses an identity transform and a white background colour, with the whole 40 x 30 bitmap
         // as source.
         test::Add(et, U_EMRBITBLT_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30),
                                       point32_set(0, 0), xform_set(1, 0, 0, 1, 0, 0), U_RGB(255, 255, 255),
                                       U_DIB_RGB_COLORS, rop, dib.info, dib.Bytes(), dib.Bits()));
       });
     }},
    {"EMR_STRETCHBLT", "emf",
     [](std::uint32_t rop) {
       return test::MakeEmf(96, 48, [rop](EMFTRACK* et, EMFHANDLES* eht) {
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(et, createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(et, selectobject_set(U_NULL_PEN, eht));
         test::Add(et, selectobject_set(drawn, eht));
         test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
         test::Add(et, selectobject_set(brush, eht));
         SolidDib dib(Source);
         // Only a 20 x 15 part of the source is stretched onto 40 x 30. The bitmap is one colour,
         // so the expected colours do not change.
         test::Add(
             et, U_EMRSTRETCHBLT_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30), point32_set(0, 0),
                                     point32_set(20, 15), xform_set(1, 0, 0, 1, 0, 0), U_RGB(255, 255, 255),
                                     U_DIB_RGB_COLORS, rop, dib.info, dib.Bytes(), dib.Bits()));
       });
     }},
    {"META_STRETCHDIB", "wmf",
     [](std::uint32_t rop) {
       return test::MakeWmf(96, 48, [rop](WMFTRACK* wt, WMFHANDLES* wht) {
         std::uint32_t nullPen = 0;
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         // A Windows metafile has no stock null pen here, so one is created into a slot and
         // selected.
         test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
         test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(wt, wselectobject_set(nullPen, wht));
         test::Add(wt, wselectobject_set(drawn, wht));
         test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
         test::Add(wt, wselectobject_set(brush, wht));
         SolidDib dib(Source);
         test::Add(wt, U_WMRSTRETCHDIB_set(U_POINT16{30, 5}, U_POINT16{40, 30}, U_POINT16{0, 0},
                                           U_POINT16{BitmapWidth, BitmapHeight}, U_DIB_RGB_COLORS, rop, dib.info,
                                           dib.Bytes(), dib.Bits()));
       });
     }},
    {"META_DIBSTRETCHBLT", "wmf",
     [](std::uint32_t rop) {
       return test::MakeWmf(96, 48, [rop](WMFTRACK* wt, WMFHANDLES* wht) {
         std::uint32_t nullPen = 0;
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
         test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(wt, wselectobject_set(nullPen, wht));
         test::Add(wt, wselectobject_set(drawn, wht));
         test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
         test::Add(wt, wselectobject_set(brush, wht));
         SolidDib dib(Source);
         // Like META_STRETCHDIB, but with a 20 x 15 source stretched, and without a colour-use
         // flag.
         test::Add(wt, U_WMRDIBSTRETCHBLT_set(U_POINT16{30, 5}, U_POINT16{40, 30}, U_POINT16{0, 0}, U_POINT16{20, 15},
                                              rop, dib.info, dib.Bytes(), dib.Bits()));
       });
     }},
    {"META_DIBBITBLT", "wmf",
     [](std::uint32_t rop) {
       return test::MakeWmf(96, 48, [rop](WMFTRACK* wt, WMFHANDLES* wht) {
         std::uint32_t nullPen = 0;
         std::uint32_t drawn = 0;
         std::uint32_t brush = 0;
         test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
         test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
         test::Add(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Brush), 0)));
         test::Add(wt, wselectobject_set(nullPen, wht));
         test::Add(wt, wselectobject_set(drawn, wht));
         test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
         test::Add(wt, wselectobject_set(brush, wht));
         SolidDib dib(Source);
         // Gives no source size, so the 40 x 30 destination size also sets how much of the bitmap
         // is read.
         test::Add(wt, U_WMRDIBBITBLT_set(U_POINT16{30, 5}, U_POINT16{40, 30}, U_POINT16{0, 0}, rop, dib.info,
                                          dib.Bytes(), dib.Bits()));
       });
     }},
};

// Where the bitmap lies over the rectangle the operation combines S, P and
// D; where it lies over nothing it shows as it would on white; the rest of
// the rectangle keeps D and the rest of the picture stays transparent.
TEST(BitmapRecords, EveryRasterOperationCombinesBitmapBrushAndPicture) {
  // Covers 6 records times 15 operations. SCOPED_TRACE labels any failure with both names.
  for (const Record& record : BitmapRecords) {
    for (const RopCase& c : BitmapRops) {
      SCOPED_TRACE(std::string(record.name) + " " + c.name);
      const PictureResult result = DecodePicture(QString::fromLatin1(record.extension), record.file(c.rop));
      ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
      const QImage& picture = result.picture;
      // Over D the formula's result, cut to 24 bits by `& White`, must be opaque.
      EXPECT_EQ(picture.pixel(45, 20), 0xFF000000u | (c.formula(Brush, Source, Drawn) & White)) << "over D";
      // Where nothing was drawn, D is taken as white, and the pixel is compared after being laid
      // on white, whatever its alpha.
      EXPECT_EQ(OnWhite(picture, {65, 20}), c.formula(Brush, Source, White) & White) << "over nothing";
      EXPECT_EQ(picture.pixel(20, 35), 0xFF000000u | Drawn) << "D alone";
      EXPECT_EQ(qAlpha(picture.pixel(2, 45)), 0) << "nothing";
    }
  }
}

// Block fills without a bitmap: EMR_BITBLT without one and META_PATBLT,
// with each operation that reads no source.
TEST(BitmapRecords, BlockFillsCombineBrushAndPicture) {
  // Block fills take their colour from P and D alone: EMR_BITBLT is given no bitmap, and
  // META_PATBLT has no bitmap field at all.
  const Record fills[] = {
      {"EMR_BITBLT without a bitmap", "emf",
       [](std::uint32_t rop) {
         return test::MakeEmf(96, 48, [rop](EMFTRACK* et, EMFHANDLES* eht) {
           std::uint32_t drawn = 0;
           std::uint32_t brush = 0;
           test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
           test::Add(et, createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, Ref(Brush), 0)));
           test::Add(et, selectobject_set(U_NULL_PEN, eht));
           test::Add(et, selectobject_set(drawn, eht));
           test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
           test::Add(et, selectobject_set(brush, eht));
           test::Add(et, U_EMRBITBLT_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30),
                                         point32_set(0, 0), xform_set(1, 0, 0, 1, 0, 0), U_RGB(255, 255, 255),
                                         U_DIB_RGB_COLORS, rop, nullptr, 0, nullptr));
         });
       }},
      {"META_PATBLT", "wmf",
       [](std::uint32_t rop) {
         return test::MakeWmf(96, 48, [rop](WMFTRACK* wt, WMFHANDLES* wht) {
           std::uint32_t nullPen = 0;
           std::uint32_t drawn = 0;
           std::uint32_t brush = 0;
           test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
           test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
           test::Add(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Brush), 0)));
           test::Add(wt, wselectobject_set(nullPen, wht));
           test::Add(wt, wselectobject_set(drawn, wht));
           test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
           test::Add(wt, wselectobject_set(brush, wht));
           test::Add(wt, U_WMRPATBLT_set(U_POINT16{30, 5}, U_POINT16{40, 30}, rop));
         });
       }},
  };
  for (const Record& record : fills) {
    for (const RopCase& c : BitmapRops) {
      // Operations that read a source are skipped. The formulas are then called with S as 0, which
      // the remaining operations do not read.
      if (gdi::RopUsesSource(c.rop)) continue;
      SCOPED_TRACE(std::string(record.name) + " " + c.name);
      const PictureResult result = DecodePicture(QString::fromLatin1(record.extension), record.file(c.rop));
      ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
      EXPECT_EQ(result.picture.pixel(45, 20), 0xFF000000u | (c.formula(Brush, 0, Drawn) & White)) << "over D";
      EXPECT_EQ(OnWhite(result.picture, {65, 20}), c.formula(Brush, 0, White) & White) << "over nothing";
      EXPECT_EQ(result.picture.pixel(20, 35), 0xFF000000u | Drawn) << "D alone";
    }
  }
}

// Whether two colours differ by at most one in each channel.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int da = static_cast<int>(a >> shift & 0xFF);
    const int db = static_cast<int>(b >> shift & 0xFF);
    if (da - db > 1 || db - da > 1) return false;
  }
  return true;
}

// a at 128/255 coverage over b.
std::uint32_t Halfway(std::uint32_t a, std::uint32_t b) {
  std::uint32_t mixed = 0;
  // Each channel is (a x 128 + b x 127) / 255, truncated. For Source's red over white: (195 x 128
  // + 255 x 127) / 255 = 224.
  for (int shift : {0, 8, 16}) mixed |= (((a >> shift & 0xFF) * 128 + (b >> shift & 0xFF) * 127) / 255) << shift;
  return mixed;
}

using Blits = std::vector<std::pair<SolidDib*, std::uint32_t>>;

// The rectangle D, then each bitmap with its raster operation over
// (30, 5)-(70, 35).
QByteArray BlitsOverRectangleEmf(const Blits& blits) {
  return test::MakeEmf(96, 48, [&blits](EMFTRACK* et, EMFHANDLES* eht) {
    std::uint32_t drawn = 0;
    test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
    test::Add(et, selectobject_set(U_NULL_PEN, eht));
    test::Add(et, selectobject_set(drawn, eht));
    test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
    for (auto [dib, rop] : blits) {
      test::Add(et, U_EMRSTRETCHDIBITS_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30),
                                           point32_set(0, 0), point32_set(BitmapWidth, BitmapHeight), U_DIB_RGB_COLORS,
                                           rop, dib->info, dib->Bytes(), dib->Bits()));
    }
  });
}
// The Windows metafile version of the function above, with its own null pen object and
// META_STRETCHDIB for each pair.
QByteArray BlitsOverRectangleWmf(const Blits& blits) {
  return test::MakeWmf(96, 48, [&blits](WMFTRACK* wt, WMFHANDLES* wht) {
    std::uint32_t nullPen = 0;
    std::uint32_t drawn = 0;
    test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
    test::Add(wt, wselectobject_set(nullPen, wht));
    test::Add(wt, wselectobject_set(drawn, wht));
    test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
    for (auto [dib, rop] : blits) {
      test::Add(wt, U_WMRSTRETCHDIB_set(U_POINT16{30, 5}, U_POINT16{40, 30}, U_POINT16{0, 0},
                                        U_POINT16{BitmapWidth, BitmapHeight}, U_DIB_RGB_COLORS, rop, dib->info,
                                        dib->Bytes(), dib->Bits()));
    }
  });
}

// A mask and a picture as LibreOffice draws a shape with a shadow: the
// mask (white where the shape is, black around it, grey where it is half
// covered, as along smoothed edges) ORed, then the picture (laid on white
// by that coverage) ANDed. Over another drawing the shape replaces it, a
// half covered part mixes with it and the rest shows through; over
// nothing the rest stays transparent.
TEST(BitmapRecords, MaskThenPictureDrawTheShapeThroughTheMask) {
  constexpr std::uint32_t Half = 0x808080;
  for (const char* extension : {"emf", "wmf"}) {
    SCOPED_TRACE(extension);
    // A black mask ORed and a white picture ANDed leave D unchanged. Only the shape set below can
    // alter the picture.
    SolidDib mask(0);
    SolidDib picture(White);
    // The shape: rows 10 to 19 from the bottom (picture rows 15 to 24),
    // columns 5 to 24 opaque (picture x 35 to 54), 25 to 34 half
    // transparent (x 55 to 64: over the rectangle up to 59).
    for (int y = 10; y < 20; ++y) {
      for (int x = 5; x < 35; ++x) {
        // The index is row times 40 plus column, in memory order, where memory row 0 is the
        // bitmap's bottom row.
        mask.pixels[static_cast<std::size_t>(y * BitmapWidth + x)] = x < 25 ? White : Half;
        picture.pixels[static_cast<std::size_t>(y * BitmapWidth + x)] = x < 25 ? Source : Halfway(Source, White);
      }
    }
    // The order matters: the mask is ORed first (SRCPAINT), then the picture is ANDed (SRCAND).
    const Blits blits = {{&mask, gdi::RopSrcPaint}, {&picture, gdi::RopSrcAnd}};
    const bool enhanced = std::string(extension) == "emf";
    const QByteArray file = enhanced ? BlitsOverRectangleEmf(blits) : BlitsOverRectangleWmf(blits);
    const PictureResult result = DecodePicture(QString::fromLatin1(extension), file);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QImage& p = result.picture;
    // In the opaque part the bitwise result is exact anyway: (D | white) & Source = Source.
    EXPECT_EQ(p.pixel(40, 20), 0xFF000000u | Source) << "the shape over the rectangle";
    // At x 57 the shape is half covered over D. Bitwise OR and AND would give (D | 0x808080) &
    // Halfway(Source, White), but the test expects the coverage blend Halfway(Source, Drawn).
    EXPECT_TRUE(Near(p.pixel(57, 20), Halfway(Source, Drawn))) << std::hex << p.pixel(57, 20);
    EXPECT_TRUE(Near(OnWhite(p, {62, 20}), Halfway(Source, White))) << std::hex << OnWhite(p, {62, 20});
    EXPECT_NEAR(qAlpha(p.pixel(62, 20)), 128, 1) << "half transparent over nothing";
    // Row 30 is inside the bitmap and the rectangle but outside the shape's rows 15 to 24, so the
    // black mask and white picture leave D.
    EXPECT_EQ(p.pixel(40, 30), 0xFF000000u | Drawn) << "the rectangle through the bitmap's white";
    EXPECT_EQ(qAlpha(p.pixel(66, 30)), 0) << "nothing through the bitmap's white";
    // (32, 8) is inside the bitmap (y from 5) but above the rectangle (y from 10), so it stays
    // transparent.
    EXPECT_EQ(qAlpha(p.pixel(32, 8)), 0) << "nothing above the rectangle";
  }
}

// The same pair with something drawn between them is not a mask: each
// bitmap is combined with the picture on its own.
TEST(BitmapRecords, PairWithADrawingBetweenIsNoMask) {
  SolidDib mask(0x808080);
  SolidDib picture(Source);
  const QByteArray emf = test::MakeEmf(96, 48, [&mask, &picture](EMFTRACK* et, EMFHANDLES* eht) {
    std::uint32_t drawn = 0;
    test::Add(et, createbrushindirect_set(&drawn, eht, logbrush_set(U_BS_SOLID, Ref(Drawn), 0)));
    test::Add(et, selectobject_set(U_NULL_PEN, eht));
    test::Add(et, selectobject_set(drawn, eht));
    test::Add(et, U_EMRRECTANGLE_set(U_RECTL{10, 10, 60, 40}));
    auto blit = [et](SolidDib& dib, std::uint32_t rop) {
      test::Add(et, U_EMRSTRETCHDIBITS_set(U_RECTL{30, 5, 69, 34}, point32_set(30, 5), point32_set(40, 30),
                                           point32_set(0, 0), point32_set(BitmapWidth, BitmapHeight), U_DIB_RGB_COLORS,
                                           rop, dib.info, dib.Bytes(), dib.Bits()));
    };
    blit(mask, gdi::RopSrcPaint);
    // A small rectangle away from (45, 20), drawn with D's brush between the two bitmaps, so they
    // no longer form a pair.
    test::Add(et, U_EMRRECTANGLE_set(U_RECTL{50, 30, 52, 32}));
    blit(picture, gdi::RopSrcAnd);
  });
  const PictureResult result = DecodePicture(QStringLiteral("emf"), emf);
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  // Each bitmap combines on its own: 0x808080 | 0x3399F0 = 0xB399F0, and ANDed with 0xC35A0F that
  // gives 0x831800.
  EXPECT_EQ(result.picture.pixel(45, 20), 0xFF000000u | ((0x808080u | Drawn) & Source));
}

// A bitmap stretched onto a box that does not end on a pixel's edge
// (LibreOffice's Windows metafiles do so): the pixels it does not reach
// keep the picture, with no seam. A white bitmap ANDed changes nothing.
TEST(BitmapRecords, StretchedBitmapLeavesNoSeamAtItsEdges) {
  SolidDib white(White);
  SolidDib none(0);
  // LibreOffice's shadow.wmf: 4000 x 3000 units on 151 x 113 pixels, the
  // bitmap on (536, 536) to (3565, 2565), that is 20.2 to 134.6 pixels.
  const QByteArray wmf = test::MakeWmf(151, 113, [&white, &none](WMFTRACK* wt, WMFHANDLES* wht) {
    // 151 / 4000 = 0.03775 pixels a unit across. 536 lands on 20.2 and 536 + 3029 = 3565 on 134.6,
    // so both edges fall inside pixels.
    test::Add(wt, U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    test::Add(wt, U_WMRSETWINDOWEXT_set(U_POINT16{4000, 3000}));
    std::uint32_t nullPen = 0;
    std::uint32_t drawn = 0;
    test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    test::Add(wt, wcreatebrushindirect_set(&drawn, wht, U_WLOGBRUSH_set(U_BS_SOLID, Ref(Drawn), 0)));
    test::Add(wt, wselectobject_set(nullPen, wht));
    test::Add(wt, wselectobject_set(drawn, wht));
    // The rectangle reaches past the window on every side, so every pixel of the picture is D
    // before the bitmaps are drawn.
    test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{0, 0, 4001, 3001}));
    // A black bitmap ORed and then a white one ANDed leave every colour as it is. Any pixel that
    // differs from D shows a seam at a partly covered edge.
    for (auto [dib, rop] : {std::pair{&none, gdi::RopSrcPaint}, std::pair{&white, gdi::RopSrcAnd}}) {
      test::Add(wt, U_WMRSTRETCHDIB_set(U_POINT16{536, 536}, U_POINT16{3029, 2029}, U_POINT16{0, 0},
                                        U_POINT16{BitmapWidth, BitmapHeight}, U_DIB_RGB_COLORS, rop, dib->info,
                                        dib->Bytes(), dib->Bits()));
    }
  });
  const PictureResult result = DecodePicture(QStringLiteral("wmf"), wmf);
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  // ASSERT stops at the first wrong pixel instead of reporting thousands.
  for (int y = 0; y < 113; ++y) {
    for (int x = 0; x < 151; ++x) {
      ASSERT_EQ(result.picture.pixel(x, y), 0xFF000000u | Drawn) << x << "," << y;
    }
  }
}

// Binary raster operations where nothing was drawn before: the shape shows
// as on white (XOR with red makes cyan, NOT makes black), not transparent
// or white; a shape XORed twice leaves nothing.
TEST(RasterOpShapes, LoneShapesShowAsOnWhite) {
  // `times` repeats the rectangle, and `onWhite` is the expected colour laid on white. The
  // sentinel 0xFFFFFFFF cannot be a 24-bit colour.
  struct Case {
    const char* name;
    std::uint16_t rop;
    int times;
    std::uint32_t onWhite;  // 0xFFFFFFFF: transparent
  };
  // Red over white: XOR gives 0x00FFFF. XOR twice restores the empty background and must stay
  // transparent rather than white. AND gives red, NOT gives black, NOT XOR gives ~0x00FFFF = red,
  // and OR NOT gives red | 0 = red.
  const Case cases[] = {
      {"XOR", U_R2_XORPEN, 1, 0x00FFFF},        {"XOR twice", U_R2_XORPEN, 2, 0xFFFFFFFF},
      {"AND", U_R2_MASKPEN, 1, 0xFF0000},       {"NOT", U_R2_NOT, 1, 0x000000},
      {"NOT XOR", U_R2_NOTXORPEN, 1, 0xFF0000}, {"OR NOT", U_R2_MERGEPENNOT, 1, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray wmf = test::MakeWmf(96, 48, [&c](WMFTRACK* wt, WMFHANDLES* wht) {
      std::uint32_t nullPen = 0;
      std::uint32_t red = 0;
      test::Add(wt, wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
      test::Add(wt, wcreatebrushindirect_set(&red, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
      test::Add(wt, wselectobject_set(nullPen, wht));
      test::Add(wt, wselectobject_set(red, wht));
      // Set before the rectangles, so every rectangle in this case is combined by the operation.
      test::Add(wt, U_WMRSETROP2_set(c.rop));
      for (int i = 0; i < c.times; ++i) test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
    });
    const PictureResult result = DecodePicture(QStringLiteral("wmf"), wmf);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    if (c.onWhite == 0xFFFFFFFF) {
      EXPECT_EQ(qAlpha(result.picture.pixel(30, 20)), 0);
    } else {
      // Every non-transparent case must be fully opaque, so OnWhite then returns the colour
      // itself, with nothing added from the white.
      EXPECT_EQ(qAlpha(result.picture.pixel(30, 20)), 255);
      EXPECT_EQ(OnWhite(result.picture, {30, 20}), c.onWhite);
    }
    // (80, 44) lies outside the rectangle (10, 10)-(60, 40), so no operation may touch it.
    EXPECT_EQ(qAlpha(result.picture.pixel(80, 44)), 0) << "outside the shape";
  }
}

}  // namespace
}  // namespace tavri
