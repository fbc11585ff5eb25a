// Loading pictures for the viewer: each kind draws the test scene, the kind
// follows the extension, and damaged or oversized files are refused with a
// reason.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#include "TestPictures.h"
#include "snapshot/PictureLoader.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

using test::ScenePoint;

// One parameter of the EachKind suite. The extension picks the decoder, and `bytes` builds the
// test scene in that kind. `transparentBackground` decides what DrawsTheSceneAtItsSize expects at
// the corner pixel: fully transparent, or opaque white.
struct Sample {
  const char* name;
  const char* extension;
  std::function<QByteArray()> bytes;
  bool transparentBackground;  // metafiles draw only what they record
  // gtest calls PrintTo when it prints a parameter in failure output, so only the short name is
  // shown and not the bytes of the struct.
  friend void PrintTo(const Sample& c, std::ostream* out) { *out << c.name; }
};

// Both bitmap samples share the extension "bmp", so the same decoder must handle 32-bit and 8-bit
// data. Only the two metafile kinds expect a transparent corner.
const Sample Samples[] = {
    {"bmp32", "bmp", test::SceneBmp32, false}, {"bmp8", "bmp", test::SceneBmp8, false},
    {"ico", "ico", test::SceneIco, false},     {"emf", "emf", test::SceneEmf, true},
    {"wmf", "wmf", test::SceneWmf, true},
};

// Has no state of its own. Each entry of Samples runs DrawsTheSceneAtItsSize once.
class EachKind : public testing::TestWithParam<Sample> {};

TEST_P(EachKind, DrawsTheSceneAtItsSize) {
  const Sample& sample = GetParam();
  const PictureResult result = DecodePicture(QString::fromLatin1(sample.extension), sample.bytes());
  // ASSERT ends this case here, so the pixel reads below never touch a null picture.
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  const QImage& picture = result.picture;
  // The sample points and the text box are given in scene coordinates, so the picture must have
  // exactly the scene's size before they mean anything.
  ASSERT_EQ(picture.size(), QSize(test::SceneWidth, test::SceneHeight));
  // QColor::rgb() reports the alpha as opaque, so these four checks compare colour only and not
  // coverage.
  for (const ScenePoint& point : {test::SceneRed, test::SceneBlue, test::SceneGreen, test::SceneYellow}) {
    EXPECT_EQ(picture.pixelColor(point.at).rgb(), point.colour.rgb())
        << sample.name << " at " << point.at.x() << "," << point.at.y();
  }
  // The text leaves dark pixels in its box.
  bool dark = false;
  // Both corners of the text box are inclusive. A single dark pixel is enough, so glyph shapes and
  // fonts are not compared.
  for (int y = test::SceneTextTopLeft.y(); y <= test::SceneTextBottomRight.y(); ++y) {
    for (int x = test::SceneTextTopLeft.x(); x <= test::SceneTextBottomRight.x(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // A pixel counts as dark only if it is more than half covered (alpha above 128) and its
      // lightness is below 100. Transparent pixels and light smoothed edges around the glyphs are
      // not counted.
      dark = dark || (c.alpha() > 128 && c.lightness() < 100);
    }
  }
  EXPECT_TRUE(dark) << sample.name;
  // The corner at (2, 2) is outside every shape in the scene. Bitmaps fill it with white, while
  // metafiles leave it undrawn.
  const QColor corner = picture.pixelColor(2, 2);
  if (sample.transparentBackground) {
    EXPECT_EQ(corner.alpha(), 0) << sample.name;
  } else {
    EXPECT_EQ(corner.rgb(), QColor(Qt::white).rgb()) << sample.name;
  }
}

// The lambda names each instance after its sample, for example
// "Pictures/EachKind.DrawsTheSceneAtItsSize/emf".
INSTANTIATE_TEST_SUITE_P(Pictures, EachKind, testing::ValuesIn(Samples),
                         [](const testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

// Logical units reach the picture through the window and viewport: a
// rectangle (20, 20)-(80, 60) in a window twice the picture's size lands on
// (10, 10)-(40, 30).
TEST(Metafiles, WindowScalesLogicalUnitsOntoThePicture) {
  // The picture is 96 x 48. The anisotropic map mode lets the window extent (192 x 96) and the
  // viewport extent (96 x 48) scale x and y on their own, and here both are halved.
  const QByteArray emf = test::MakeEmf(96, 48, [](EMFTRACK* et, EMFHANDLES* eht) {
    test::Add(et, U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    test::Add(et, U_EMRSETWINDOWEXTEX_set(sizel_set(192, 96)));
    test::Add(et, U_EMRSETVIEWPORTEXTEX_set(sizel_set(96, 48)));
    // Filled in by createbrushindirect_set with the object index that the next selectobject_set
    // record refers to.
    std::uint32_t brush = 0;
    test::Add(et, createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    test::Add(et, selectobject_set(brush, eht));
    // The null pen leaves the rectangle without an outline, so its edges carry only the brush
    // colour.
    test::Add(et, selectobject_set(U_NULL_PEN, eht));
    test::Add(et, U_EMRRECTANGLE_set(U_RECTL{20, 20, 80, 60}));
  });
  // The Windows metafile sets only the window origin and extent, with no viewport record. The test
  // expects the 192 x 96 window to be mapped onto the 96 x 48 picture.
  const QByteArray wmf = test::MakeWmf(96, 48, [](WMFTRACK* wt, WMFHANDLES* wht) {
    test::Add(wt, U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    test::Add(wt, U_WMRSETWINDOWEXT_set(U_POINT16{192, 96}));
    std::uint32_t brush = 0;
    test::Add(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    test::Add(wt, wselectobject_set(brush, wht));
    test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{20, 20, 80, 60}));
  });
  // The same pixel checks run for both kinds. The structured binding unpacks each extension and
  // its bytes.
  for (const auto& [extension, bytes] : {std::pair{"emf", emf}, std::pair{"wmf", wmf}}) {
    const PictureResult result = DecodePicture(QString::fromLatin1(extension), bytes);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QRgb red = qRgb(255, 0, 0);
    // Halving maps (20, 20)-(80, 60) to (10, 10)-(40, 30). The points (12, 12) and (38, 28) lie
    // two pixels inside that box.
    EXPECT_EQ(result.picture.pixel(12, 12), red) << extension;
    EXPECT_EQ(result.picture.pixel(38, 28), red) << extension;
    // (45, 20) lies right of the scaled box and (20, 35) lies below it. Both would be red if
    // logical units were taken as pixels, since 45 < 80 and 35 < 60.
    EXPECT_NE(result.picture.pixel(45, 20), red) << extension;
    EXPECT_NE(result.picture.pixel(20, 35), red) << extension;
  }
}

// Windows metafiles put a new object into the lowest free slot: after the
// first of two brushes is deleted, a third brush takes its slot.
TEST(Metafiles, WindowsMetafileReusesTheLowestFreeObjectSlot) {
  // Suppose red takes the first slot and green the second. Deleting red frees the first slot, and
  // blue must take it again. Selecting `blue` then refers to that slot, and selecting `green` must
  // still find green.
  const QByteArray wmf = test::MakeWmf(96, 48, [](WMFTRACK* wt, WMFHANDLES* wht) {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    test::Add(wt, wcreatebrushindirect_set(&red, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    test::Add(wt, wcreatebrushindirect_set(&green, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));
    test::Add(wt, wdeleteobject_set(&red, wht));
    test::Add(wt, wcreatebrushindirect_set(&blue, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    test::Add(wt, wselectobject_set(blue, wht));
    test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 40, 30}));
    test::Add(wt, wselectobject_set(green, wht));
    test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{50, 10, 80, 30}));
  });
  const PictureResult result = DecodePicture(QStringLiteral("wmf"), wmf);
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  // The checks assume one logical unit per pixel. (25, 20) is inside the blue rectangle (10,
  // 10)-(40, 30), and (65, 20) is inside the green one (50, 10)-(80, 30).
  EXPECT_EQ(result.picture.pixel(25, 20), qRgb(0, 0, 255));
  EXPECT_EQ(result.picture.pixel(65, 20), qRgb(0, 255, 0));
}

// Binary raster operations combine the brush's colour P with the colour D
// already drawn, bit by bit; the picture stays opaque where D was drawn.
struct RasterOpCase {
  // A binary raster operation code of the metafile, which U_WMRSETROP2_set writes.
  std::uint16_t rop;
  // The expected colour as the bitwise formula of P (brush) and D (already drawn). Results of ~
  // set the top byte, which the test overrides by ORing in an opaque alpha.
  QRgb (*combine)(std::uint32_t p, std::uint32_t d);
};
// All sixteen binary raster operations, each paired with its formula.
const RasterOpCase RasterOpCases[] = {
    {U_R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; }},
    {U_R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
    {U_R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
    {U_R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; }},
    {U_R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
    {U_R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; }},
    {U_R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
    {U_R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
    {U_R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
    {U_R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
    {U_R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; }},
    {U_R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
    {U_R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; }},
    {U_R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
    {U_R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
    {U_R2_WHITE, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFu; }},
};

TEST(Metafiles, BinaryRasterOperationsCombineBrushAndPicture) {
  // In each channel the two colours differ in some bits, so AND, OR and XOR give different
  // results. For red, 0x33 and 0xC3 give 0x03 with AND, 0xF3 with OR and 0xF0 with XOR.
  const QRgb drawn = qRgb(0x33, 0x99, 0xF0);
  const QRgb brush = qRgb(0xC3, 0x5A, 0x0F);
  for (const RasterOpCase& c : RasterOpCases) {
    // Captures the case by reference, which is valid because the metafile is built within this
    // iteration.
    const QByteArray wmf = test::MakeWmf(96, 48, [&c, drawn, brush](WMFTRACK* wt, WMFHANDLES* wht) {
      std::uint32_t first = 0;
      std::uint32_t second = 0;
      auto solid = [](QRgb c) { return U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(qRed(c), qGreen(c), qBlue(c)), 0); };
      test::Add(wt, wcreatebrushindirect_set(&first, wht, solid(drawn)));
      test::Add(wt, wcreatebrushindirect_set(&second, wht, solid(brush)));
      test::Add(wt, wselectobject_set(first, wht));
      // D is drawn before the raster operation is set, so only the second rectangle (30, 5)-(80,
      // 30) is combined with what is already drawn.
      test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{10, 10, 60, 40}));
      test::Add(wt, U_WMRSETROP2_set(c.rop));
      test::Add(wt, wselectobject_set(second, wht));
      test::Add(wt, U_WMRRECTANGLE_set(U_RECT16{30, 5, 80, 30}));
    });
    const PictureResult result = DecodePicture(QStringLiteral("wmf"), wmf);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The operation is applied to the brush as P and the first rectangle's colour as D. ORing
    // 0xFF000000 makes the expected pixel opaque whatever the formula left in the top byte.
    const QRgb expected = c.combine(brush, drawn) | 0xFF000000u;
    // (45, 20) lies inside both rectangles, (20, 35) lies only in the first, below y = 30, and (2,
    // 45) lies in neither, so it stays transparent under every operation.
    EXPECT_EQ(result.picture.pixel(45, 20), expected) << "rop " << c.rop;
    EXPECT_EQ(result.picture.pixel(20, 35), drawn) << "rop " << c.rop;
    EXPECT_EQ(qAlpha(result.picture.pixel(2, 45)), 0) << "rop " << c.rop;
  }
}

// Every case writes the same bitmap bytes, so only the file name differs and decides the outcome.
// The ".emf" case shows that the name, not the content, picks the decoder.
TEST(LoadPicture, KindFollowsTheExtensionInAnyCaseAndOthersAreRefused) {
  // The directory and the files written into it are removed when `dir` goes out of scope.
  QTemporaryDir dir;
  const QByteArray bmp = test::SceneBmp32();
  // `reason` only has to appear somewhere in the error. For cases that load, it is left empty and
  // not checked.
  struct Case {
    const char* fileName;
    bool loads;
    const char* reason;
  };
  const Case cases[] = {
      {"scene.BMP", true, ""},
      {"scene.Bmp", true, ""},
      {"scene.dib", false, "unknown picture file extension (.dib)"},
      {"scene.png", false, "unknown picture file extension (.png)"},
      {"scene", false, "no picture file extension"},
      // Bitmap bytes under a metafile's name are read as a metafile.
      {"scene.emf", false, "invalid enhanced metafile"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.fileName));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    file.close();
    const PictureResult result = LoadPicture(path);
    // Exactly one of the two holds: either an empty error with a picture, or an error with a null
    // picture.
    EXPECT_EQ(result.error.isEmpty(), c.loads) << c.fileName << ": " << result.error.toStdString();
    EXPECT_EQ(result.picture.isNull(), !c.loads) << c.fileName;
    if (!c.loads) {
      // The error names the path, so several failing files can be told apart.
      EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
      EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.reason))) << result.error.toStdString();
    }
  }
}

// Both paths have a known extension. Opening them is what fails, so the error must begin with
// `Cannot open "` followed by the path.
TEST(LoadPicture, MissingFileAndFolderAreReported) {
  QTemporaryDir dir;
  // A folder named like a bitmap passes the extension check and fails only when it is read as a
  // file.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
  for (const QString& path : {dir.filePath(QStringLiteral("absent.bmp")), dir.filePath(QStringLiteral("folder.bmp"))}) {
    const PictureResult result = LoadPicture(path);
    EXPECT_TRUE(result.picture.isNull());
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Cannot open \"") + path)) << result.error.toStdString();
  }
}

// Sizes in the headers beyond the limits are refused before pixels are
// taken: a bitmap header, an enhanced metafile's frame, a metafile's box.
TEST(DecodePicture, OversizedHeadersAreRefused) {
  // Writes little-endian, low byte first. For example, 20000 = 0x4E20 becomes the bytes 20 4E 00
  // 00.
  auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [](QByteArray& b, int at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
  };
  QByteArray wideBmp = test::SceneBmp32();
  // Offset 18 of the bitmap is its width (22 is its height). 20000 exceeds the 16384-pixel side
  // limit.
  put32(wideBmp, 18, 20000);
  QByteArray hugeBmp = test::SceneBmp32();
  put32(hugeBmp, 18, 16000);
  // 16000 x 16000 = 256,000,000 pixels. That is above the total of 33,554,432 (2^25), while each
  // side stays under 16384.
  put32(hugeBmp, 22, 16000);  // each side allowed, the total not
  QByteArray emf = test::SceneEmf();
  // Offset 32 holds the frame's right edge in hundredths of a millimetre, and 2540 of them make an
  // inch. 200 inches at 96 pixels an inch give 19200, which is above 16384.
  put32(emf, 32, 2540 * 200);  // frame right: 19200 pixels
  QByteArray wmf = test::SceneWmf();
  // Offset 14 holds the placeable header's units per inch. 9216 and 4608 are each under 16384, but
  // their product, 42,467,328, is above 33,554,432, so the total limit is the one named.
  put16(wmf, 14, 1);  // one unit an inch: 9216 x 4608 pixels
  // The reason names the limit that was exceeded, and only that one.
  const QString side = QStringLiteral("(at most 16384 pixels a side)");
  const QString total = QStringLiteral("(at most 33554432 pixels in all)");
  struct Case {
    const char* extension;
    QByteArray bytes;
    QString limit;
    QString other;
  };
  // Each case lists the limit its reason must name, and the other limit, which must not appear.
  for (const Case& c : {Case{"bmp", wideBmp, side, total}, Case{"bmp", hugeBmp, total, side},
                        Case{"emf", emf, side, total}, Case{"wmf", wmf, total, side}}) {
    const PictureResult result = DecodePicture(QString::fromLatin1(c.extension), c.bytes);
    EXPECT_TRUE(result.picture.isNull()) << c.extension;
    EXPECT_TRUE(result.error.contains(QStringLiteral("larger than allowed"))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(c.limit)) << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(c.other)) << result.error.toStdString();
  }
}

TEST(DecodePicture, BitmapCutShortIsRefused) {
  const QByteArray whole = test::SceneBmp32();
  // Dropping only the last byte cuts into the pixel data, which the loader must notice rather than
  // read past the end.
  const PictureResult result = DecodePicture(QStringLiteral("bmp"), whole.left(whole.size() - 1));
  EXPECT_TRUE(result.picture.isNull());
  EXPECT_TRUE(result.error.contains(QStringLiteral("ends before"))) << result.error.toStdString();
}

// With PNG snapshots the viewer opens PNG and JPEG pictures too, made here
// by ImageMagick (fixtures/README.md); by default they stay refused.
TEST(LoadPicture, PngAndJpegOpenOnlyWhenAskedFor) {
  // TAVRI_SNAPSHOT_FIXTURES is a compile-time string literal naming the fixtures directory.
  // Adjacent literals join into one path prefix.
  const QString fixtures = QStringLiteral(TAVRI_SNAPSHOT_FIXTURES "/");
  QTemporaryDir dir;
  // The copy under ".JPEG" in upper case checks both case folding and the four-letter JPEG
  // extension.
  const QString upper = dir.filePath(QStringLiteral("quadrant.JPEG"));
  ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("quadrant.jpg"), upper));
  struct Case {
    QString path;
    QSize size;
    QPoint at;
    QColor colour;
  };
  const Case cases[] = {
      {fixtures + QStringLiteral("badge24.png"), {32, 32}, {16, 16}, QColor(255, 224, 0)},
      {fixtures + QStringLiteral("quadrant.jpg"), {24, 16}, {3, 3}, QColor(255, 0, 0)},
      {upper, {24, 16}, {20, 12}, QColor(0, 192, 192)},
  };
  for (const Case& c : cases) {
    // Without PictureKinds::WithPngJpeg, PNG and JPEG are refused by their extension alone.
    const PictureResult refused = LoadPicture(c.path);
    EXPECT_TRUE(refused.picture.isNull()) << c.path.toStdString();
    EXPECT_TRUE(refused.error.contains(QStringLiteral("unknown picture file extension"))) << c.path.toStdString();

    const PictureResult loaded = LoadPicture(c.path, PictureKinds::WithPngJpeg);
    ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.picture.size(), c.size) << c.path.toStdString();
    const QColor got = loaded.picture.pixelColor(c.at);
    // JPEG keeps colours to within a few steps.
    EXPECT_NEAR(got.red(), c.colour.red(), 6) << c.path.toStdString();
    EXPECT_NEAR(got.green(), c.colour.green(), 6) << c.path.toStdString();
    EXPECT_NEAR(got.blue(), c.colour.blue(), 6) << c.path.toStdString();
    EXPECT_EQ(got.alpha(), c.colour.alpha()) << c.path.toStdString();
  }
  // Bytes of another kind under the name are refused with the reader's reason.
  const QString fake = dir.filePath(QStringLiteral("scene.png"));
  QFile file(fake);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(test::SceneBmp32());
  file.close();
  // With PNG allowed, bitmap bytes under a ".png" name reach the PNG reader, and its failure must
  // still name the file.
  const PictureResult wrong = LoadPicture(fake, PictureKinds::WithPngJpeg);
  EXPECT_TRUE(wrong.picture.isNull());
  EXPECT_TRUE(wrong.error.contains(fake)) << wrong.error.toStdString();
  // No "scene.dib" exists in this directory, yet the error is about the extension. That shows the
  // extension is checked before the file is opened.
  EXPECT_EQ(LoadPicture(dir.filePath(QStringLiteral("scene.dib")), PictureKinds::WithPngJpeg)
                .error.contains(QStringLiteral("unknown picture file extension (.dib)")),
            true);
}

TEST(PngJpegPictureFilter, AddsPngAndJpegToEveryPicture) {
  // QtNameFilters turns "text|patterns|…" pairs into Qt filters, with the patterns separated by
  // ';' and then joined by spaces in parentheses.
  const QStringList filters = QtNameFilters(PngJpegPictureFilter);
  ASSERT_EQ(filters.size(), 8);
  EXPECT_EQ(filters[0], QStringLiteral("All (*.dib *.bmp *.ico *.emf *.wmf *.png *.jpg *.jpeg)"));
  // Entries 1 to 5 equal the picture filter's entries after its own "All" line, in the same order.
  // PNG and JPEG follow them.
  EXPECT_EQ(filters.mid(1, 5), QtNameFilters(PictureDialogFilter).mid(1));
  EXPECT_EQ(filters[6], QStringLiteral("PNG pictures (*.png)"));
  EXPECT_EQ(filters[7], QStringLiteral("JPEG pictures (*.jpg *.jpeg)"));
}

TEST(PictureDialogFilter, BecomesQtNameFiltersKeepingTheTexts) {
  const QStringList expected = {
      QStringLiteral("All (*.dib *.bmp *.ico *.emf *.wmf)"),
      QStringLiteral("Device Independent Bitmap (*.dib)"),
      QStringLiteral("Bitmaps (*.bmp)"),
      QStringLiteral("Icons (*.ico)"),
      QStringLiteral("Enhanced Metafiles (*.emf)"),
      QStringLiteral("Metafiles (*.wmf)"),
  };
  EXPECT_EQ(QtNameFilters(PictureDialogFilter), expected);
  // A text without its own pattern list gets one; a lone text is dropped.
  EXPECT_EQ(QtNameFilters(QStringLiteral("Pictures|*.bmp;*.ico|Orphan")),
            QStringList{QStringLiteral("Pictures (*.bmp *.ico)")});
}

}  // namespace
}  // namespace tavri
