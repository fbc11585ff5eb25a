/*
 * Builds the test scene once as a Qt raster image and turns it into the bytes of each picture
 * kind: a 32-bit bitmap through EncodeBmp32, 8-bit bitmaps and icons through QImageWriter, and
 * enhanced and placeable metafiles that redraw the same shapes record by record through libUEMF.
 * MakeEmf and MakeWmf set up each metafile: they open a writer on a file in a temporary folder,
 * write the header, let the caller's body append records through Add, end with an end-of-file
 * record and read the file back. Write and read failures throw std::runtime_error.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "snapshot/BmpWriter.h"

namespace tavri::test {
namespace {

QImage SceneImage() {
  QImage image(SceneWidth, SceneHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // QRect from two points includes both corners, so this fills pixels 10 to 39 across and 10 to 29
  // down, 30 x 20 pixels.
  painter.fillRect(QRect(QPoint(10, 10), QPoint(39, 29)), SceneRed.colour);
  // One pixel tall at y = 5, covering x = 50 to 89, which holds SceneBlue's point (70, 5).
  painter.fillRect(QRect(50, 5, 40, 1), SceneBlue.colour);
  painter.setPen(Qt::NoPen);
  painter.setBrush(SceneGreen.colour);
  // The ellipse's box spans x 60 to 89 and y 20 to 43; SceneGreen's point (75, 32) lies near its
  // centre.
  painter.drawEllipse(QRect(60, 20, 30, 24));
  // Covers x 44 to 51 and y 32 to 39, the place the metafiles stretch YellowDib to, with
  // SceneYellow's point (47, 35) inside.
  painter.fillRect(QRect(44, 32, 8, 8), SceneYellow.colour);
  painter.setPen(Qt::black);
  painter.drawText(QRect(SceneTextTopLeft, SceneTextBottomRight), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Hi"));
  return image;
}

QByteArray WithQtWriter(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // An empty result would let tests fail for the wrong reason, so a failed write stops the test
  // here instead.
  if (!writer.write(image)) throw std::runtime_error("Qt could not write the test picture");
  return bytes;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read back the test metafile");
  return file.readAll();
}

// A yellow 8 x 8 bitmap, 32 bits a pixel, bottom-up.
struct YellowDib {
  // 8 x 8 pixels of 4 bytes give the image size of 256 bytes; 3780 pixels per metre is about 96
  // per inch (3780 x 0.0254 = 96.0).
  U_BITMAPINFOHEADER header = bitmapinfoheader_set(8, 8, 1, 32, U_BI_RGB, 8 * 8 * 4, 3780, 3780, 0, 0);
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(8 * 8 * 4);
  YellowDib() {
    // Every pixel gets the same bytes, so the bottom-up row order needs no care here.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = 0;        // blue
      pixels[i + 1] = 255;  // green
      pixels[i + 2] = 255;  // red
      pixels[i + 3] = 0;
    }
  }
};

}  // namespace

QByteArray SceneBmp32() {
  const QImage image = SceneImage();
  const std::vector<std::uint8_t> bytes =
      EncodeBmp32(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
                  static_cast<int>(image.bytesPerLine() / 4));
  // An empty vector, which EncodeBmp32 returns for a picture it refuses, gives an empty
  // QByteArray.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray SceneBmp8() {
  // Converting to Indexed8 makes Qt's writer produce the 8-bit palette bitmap.
  return WithQtWriter(SceneImage().convertToFormat(QImage::Format_Indexed8), "bmp");
}

QByteArray SceneIco() {
  return WithQtWriter(SceneImage().convertToFormat(QImage::Format_ARGB32), "ico");
}

void Add(EMFTRACK* et, char* record) {
  emf_append(reinterpret_cast<PU_ENHMETARECORD>(record), et, 1);
}
void Add(WMFTRACK* wt, char* record) {
  wmf_append(reinterpret_cast<U_METARECORD*>(record), wt, 1);
}

QByteArray MakeEmf(int width, int height, const std::function<void(EMFTRACK*, EMFHANDLES*)>& body) {
  // The folder lives until the function returns, so ReadAll still finds the file before the folder
  // is removed.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.emf"));
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  if (emf_start(QFile::encodeName(path).constData(), 4096, 4096, &et) != 0 || emf_htable_create(64, 64, &eht) != 0) {
    throw std::runtime_error("libUEMF could not start the test metafile");
  }
  // The frame in hundredths of a millimetre on a reference device of
  // exactly 96 pixels per inch (960 pixels on 254 millimetres).
  const U_RECTL bounds{0, 0, width - 1, height - 1};
  // Integer division truncates: width 96 gives 2540 (one inch), height 48 gives 1270, while width
  // 100 would give 2645 instead of 2645.8.
  const U_RECTL frame{0, 0, width * 2540 / 96, height * 2540 / 96};
  // The header must be the first record; the body's records follow it and the end-of-file record
  // comes last.
  Add(et, U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(960, 960), sizel_set(254, 254), 0));
  body(et, eht);
  Add(et, U_EMREOF_set(0, nullptr, et));
  // The file is complete only after emf_finish, so the handles are freed and the bytes read only
  // afterwards.
  emf_finish(et, eht);
  emf_free(&et);
  emf_htable_free(&eht);
  return ReadAll(path);
}

QByteArray MakeWmf(int width, int height, const std::function<void(WMFTRACK*, WMFHANDLES*)>& body) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.wmf"));
  WMFTRACK* wt = nullptr;
  WMFHANDLES* wht = nullptr;
  if (wmf_start(QFile::encodeName(path).constData(), 4096, 4096, &wt) != 0 || wmf_htable_create(64, 64, &wht) != 0) {
    throw std::runtime_error("libUEMF could not start the test metafile");
  }
  U_PAIRF inches{width / 96.0f, height / 96.0f};
  // Width 96 and height 48 give 1 x 0.5 inches; at 96 logical units an inch, one unit is one
  // pixel.
  wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(&inches, 96)), wt, 1);
  body(wt, wht);
  Add(wt, U_WMREOF_set());
  wmf_finish(wt);
  wmf_free(&wt);
  wmf_htable_free(&wht);
  return ReadAll(path);
}

QByteArray SceneEmf() {
  return MakeEmf(SceneWidth, SceneHeight, [](EMFTRACK* et, EMFHANDLES* eht) {
    auto add = [et](char* record) { Add(et, record); };
    const U_RECTL bounds{0, 0, SceneWidth - 1, SceneHeight - 1};
    std::uint32_t brush = 0;
    add(createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    add(selectobject_set(brush, eht));
    // With the null pen selected the rectangle has no outline, as in the raster scene.
    add(selectobject_set(U_NULL_PEN, eht));
    add(U_EMRRECTANGLE_set(U_RECTL{10, 10, 40, 30}));

    std::uint32_t pen = 0;
    // Pen width 0 draws lines one pixel wide.
    add(createpen_set(&pen, eht, logpen_set(U_PS_SOLID, U_POINT{0, 0}, U_RGB(0, 0, 255))));
    add(selectobject_set(pen, eht));
    const U_POINT16 line[] = {{50, 5}, {90, 5}};
    add(U_EMRPOLYLINE16_set(bounds, 2, line));

    std::uint32_t green = 0;
    add(createbrushindirect_set(&green, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));
    add(selectobject_set(green, eht));
    // The blue pen is still selected, so the null pen is selected again to keep the ellipse
    // without outline.
    add(selectobject_set(U_NULL_PEN, eht));
    add(U_EMRELLIPSE_set(U_RECTL{60, 20, 90, 44}));

    YellowDib dib;
    PU_BITMAPINFO info = bitmapinfo_set(dib.header, nullptr);
    // Destination (44, 32) of 8 x 8 pixels, from the whole 8 x 8 source, copied unchanged with
    // SRCCOPY.
    add(U_EMRSTRETCHDIBITS_set(bounds, point32_set(44, 32), point32_set(8, 8), point32_set(0, 0), point32_set(8, 8),
                               U_DIB_RGB_COLORS, U_SRCCOPY, info, static_cast<std::uint32_t>(dib.pixels.size()),
                               reinterpret_cast<char*>(dib.pixels.data())));
    free(info);

    std::uint16_t face[U_LF_FACESIZE] = {'S', 'a', 'n', 's', 0};
    // A negative height of -12 asks for a character height of 12 logical units, not a cell height.
    U_LOGFONT logFont = logfont_set(-12, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face);
    std::uint32_t font = 0;
    add(extcreatefontindirectw_set(&font, eht, reinterpret_cast<char*>(&logFont), nullptr));
    add(selectobject_set(font, eht));
    add(U_EMRSETTEXTCOLOR_set(U_RGB(0, 0, 0)));
    // A transparent background leaves only the glyphs drawn, so the text box keeps the colours
    // beneath it.
    add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    std::uint16_t text[] = {'H', 'i', 0};
    std::uint32_t* advances = dx_set(-12, U_FW_NORMAL, 2);
    char* emrText = emrtext_set(point32_set(SceneTextTopLeft.x(), SceneTextTopLeft.y()), 2, 2, text, 0,
                                U_RECTL{0, 0, -1, -1}, advances);
    add(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(emrText)));
    free(emrText);
    free(advances);
  });
}

QByteArray SceneWmf() {
  return MakeWmf(SceneWidth, SceneHeight, [](WMFTRACK* wt, WMFHANDLES* wht) {
    auto add = [wt](char* record) { Add(wt, record); };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    // Window origin 0, 0 and extent 96 x 48 map each logical unit onto one picture pixel.
    add(U_WMRSETWINDOWEXT_set(U_POINT16{SceneWidth, SceneHeight}));

    std::uint32_t nullPen = 0;
    // The null pen is made once as an object and selected both for the rectangle and for the
    // ellipse.
    add(wcreatepenindirect_set(&nullPen, wht, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    std::uint32_t red = 0;
    add(wcreatebrushindirect_set(&red, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    add(wselectobject_set(nullPen, wht));
    add(wselectobject_set(red, wht));
    add(U_WMRRECTANGLE_set(U_RECT16{10, 10, 40, 30}));

    std::uint32_t blue = 0;
    add(wcreatepenindirect_set(&blue, wht, U_PEN_set(U_PS_SOLID, 0, U_RGB(0, 0, 255))));
    add(wselectobject_set(blue, wht));
    const U_POINT16 line[] = {{50, 5}, {90, 5}};
    add(U_WMRPOLYLINE_set(2, line));

    std::uint32_t green = 0;
    add(wcreatebrushindirect_set(&green, wht, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));
    add(wselectobject_set(green, wht));
    // Selecting the blue pen replaced the null pen, so it is selected again before the ellipse.
    add(wselectobject_set(nullPen, wht));
    add(U_WMRELLIPSE_set(U_RECT16{60, 20, 90, 44}));

    YellowDib dib;
    PU_BITMAPINFO info = bitmapinfo_set(dib.header, nullptr);
    add(U_WMRSTRETCHDIB_set(U_POINT16{44, 32}, U_POINT16{8, 8}, U_POINT16{0, 0}, U_POINT16{8, 8}, U_DIB_RGB_COLORS,
                            U_SRCCOPY, info, static_cast<std::uint32_t>(dib.pixels.size()),
                            reinterpret_cast<const char*>(dib.pixels.data())));
    free(info);

    char faceName[] = "Sans";
    U_FONT* logFont = U_FONT_set(-12, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                 U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, faceName);
    std::uint32_t font = 0;
    add(wcreatefontindirect_set(&font, wht, logFont));
    free(logFont);
    add(wselectobject_set(font, wht));
    add(U_WMRSETTEXTCOLOR_set(U_RGB(0, 0, 0)));
    add(U_WMRSETBKMODE_set(U_TRANSPARENT));
    char text[] = "Hi";
    // Metafile points are 16-bit, hence the casts of the text position (4, 34).
    add(U_WMRTEXTOUT_set(
        U_POINT16{static_cast<std::int16_t>(SceneTextTopLeft.x()), static_cast<std::int16_t>(SceneTextTopLeft.y())},
        text));
  });
}

}  // namespace tavri::test
