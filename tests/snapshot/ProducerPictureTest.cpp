// Pictures made by independent producers, each showing one way a real
// picture came out wrong, compared by pixels with the producer's own
// rendering of the same drawing (fixtures/README.md says which producer and
// command made each file).

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <ostream>

#include "PixelCompare.h"
#include "snapshot/PictureLoader.h"

namespace tavri {
namespace {

// Builds the fixture path from the compile-time fixtures directory and the file name.
QString Fixture(const char* name) {
  return QStringLiteral(TAVRI_SNAPSHOT_FIXTURES "/") + QLatin1String(name);
}

// `picture` is decoded by the loader, and `reference` is the producer's PNG rendering compared
// with it. `shows` is printed only when the pixels differ too much.
struct ProducerCase {
  const char* picture;    // in fixtures/
  const char* reference;  // the producer's rendering, PNG
  const char* shows;
  friend void PrintTo(const ProducerCase& c, std::ostream* out) { *out << c.picture; }
};

// Several Windows metafiles share the reference of their enhanced twin, so both kinds must draw
// the same drawing.
const ProducerCase ProducerCases[] = {
    {"rings.emf", "rings.png", "Inkscape: two circles in one path are not joined by a line"},
    {"dashes.emf", "dashes.png", "Inkscape: user-style dashes of a geometric pen"},
    {"ellipse.emf", "ellipse.png", "LibreOffice: a gradient clipped to an ellipse by XOR, black, XOR"},
    {"ellipse.wmf", "ellipse.png", "LibreOffice: the same in a Windows metafile"},
    {"shadow.emf", "shadow.png", "LibreOffice: a shadow ORed as a mask and ANDed as a picture, over a rectangle"},
    {"shadow.wmf", "shadow.png", "LibreOffice: the same in a Windows metafile"},
    {"quotes.emf", "quotes.png", "LibreOffice: curly quotes, dashes, the euro sign as 16-bit text"},
    {"quotes.wmf", "quotes.png", "LibreOffice: the same as 8-bit text in Windows-1252 (ANSI_CHARSET)"},
    {"dash.emf", "dash.png", "gnuplot: an en dash and a degree sign in Windows-1252 (DEFAULT_CHARSET)"},
    {"badge24.ico", "badge24.png", "icotool: a 24-bit icon is transparent where its AND mask is set"},
    {"multi.ico", "multi.png", "icotool: of 16 x 16 in 16 colours and 48 x 48 in 32 bits, the 48 x 48 is shown"},
};

class ProducerPicture : public testing::TestWithParam<ProducerCase> {};

TEST_P(ProducerPicture, MatchesTheProducersRendering) {
  const ProducerCase& c = GetParam();
  QFile file(Fixture(c.picture));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.picture;
  // QFileInfo::suffix() gives the extension without its dot, such as "emf", which selects the
  // decoder.
  const PictureResult result = DecodePicture(QFileInfo(file).suffix(), file.readAll());
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  const QImage reference(Fixture(c.reference));
  ASSERT_FALSE(reference.isNull()) << c.reference;
  // Checked first because StrayPixels returns -1 for different sizes, which would pass the
  // EXPECT_LE below.
  ASSERT_EQ(result.picture.size(), reference.size());
  // The allowance is 1% of the reference's pixels, at least 4. Counting runs both ways, ours
  // against the reference and back.
  EXPECT_LE(test::StrayPixels(result.picture, reference), test::AllowedStrayPixels(reference.size())) << c.shows;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ProducerPicture, testing::ValuesIn(ProducerCases),
                         [](const testing::TestParamInfo<ProducerCase>& info) {
                           // gtest allows only letters, digits and underscores in parameter names.
                           // The dot becomes '_', so "ellipse.emf" and "ellipse.wmf" become
                           // distinct names.
                           std::string name = info.param.picture;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tavri
