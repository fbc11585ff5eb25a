// Saving the frozen display: names and suffixes, replacing files (after a
// question), the
// annotation, the cursors drawn again after the save, and a failed write.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

#include "ScriptedDialogs.h"
#include "display/Colours.h"
#include "display/TraceRenderer.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotSaver.h"

namespace tavri {
namespace {

constexpr int Width = 300;
constexpr int Height = 120;

// 8000 samples a second shown with bandwidth 4000: 2 pixels a bin, 15.625 Hz a bin.
AnalyserState State8000(std::uint16_t markPos, std::uint16_t spacePos) {
  AnalyserState state;
  state.SampleRate = 8000;
  state.PixelsPerBin = 2;
  state.HzPerBin = 15.625;
  state.MarkPos = markPos;
  state.SpacePos = spacePos;
  return state;
}

QImage WhiteBitmap() {
  QImage bitmap(Width, Height, QImage::Format_RGB32);
  bitmap.fill(BackgroundColour);
  return bitmap;
}

// The cursors as the main window draws them: full-height columns from row 0
// to `height` - 1, the red space over the green mark; columns beyond the
// bitmap are not drawn.
void DrawCursorColumns(QImage& bitmap, int height, int mark, int space) {
  for (int y = 0; y < std::min(height, bitmap.height()); ++y) {
    if (mark < bitmap.width()) bitmap.setPixel(mark, y, MarkColour.rgb());
    if (space < bitmap.width()) bitmap.setPixel(space, y, SpaceColour.rgb());
  }
}

class SaverTest : public testing::Test {
 protected:
  QString Images() const { return dir_.filePath(QStringLiteral("Images")); }
  std::filesystem::path Folder() const { return QFile::encodeName(Images()).toStdString(); }
  QString InImages(const QString& name) const { return Images() + QLatin1Char('/') + name; }

  // One save with the answer given to the dialog; counts the cursor redraws.
  void Save(QImage& bitmap, ShownMode shown, const AnalyserState& state, std::optional<QString> answer) {
    dialogs_.saveAnswers.push_back(std::move(answer));
    saver_.SaveButtonClick(bitmap, shown, state, Folder(), [&] {
      ++cursorRedraws_;
      DrawCursorColumns(bitmap, bitmap.height(), state.MarkPos, state.SpacePos);
    });
  }

  QTemporaryDir dir_;
  test::ScriptedDialogs dialogs_;
  SnapshotSaver saver_{dialogs_};
  int cursorRedraws_ = 0;
};

TEST_F(SaverTest, NameGetsTheSuffixAndIsProposedForTheNextSave) {
  QImage bitmap = WhiteBitmap();
  const AnalyserState state = State8000(50, 100);
  Save(bitmap, ShownMode::Spectrum, state, InImages(QStringLiteral("test")));
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].proposed, QStringLiteral("Untitled"));
  EXPECT_EQ(dialogs_.saveCalls[0].folder, Images());
  EXPECT_EQ(dialogs_.saveCalls[0].filter, QStringLiteral("*.f*"));
  EXPECT_TRUE(QFileInfo(Images()).isDir()) << "the missing folder is created before the dialog";
  EXPECT_TRUE(QFile::exists(InImages(QStringLiteral("test.Spec.bmp"))));

  const QString proposed = InImages(QStringLiteral("test.Spec.bmp"));
  Save(bitmap, ShownMode::Spectrum, state, proposed);
  EXPECT_EQ(dialogs_.saveCalls[1].proposed, proposed);
  EXPECT_TRUE(QFile::exists(InImages(QStringLiteral("test.Spec.bmp.Spec.bmp"))));
  EXPECT_EQ(saver_.FileName(), InImages(QStringLiteral("test.Spec.bmp.Spec.bmp")));
  EXPECT_TRUE(dialogs_.errors.isEmpty());
}

// A file of 100000 bytes in the snapshot folder, as an earlier save left.
QString OldFile(const QString& path) {
  EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile old(path);
  EXPECT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(100000, 'x'));
  return path;
}

// The question is about the suffixed file, which the dialog never saw.
TEST_F(SaverTest, ExistingFileIsReplacedAfterAYes) {
  const QString path = OldFile(InImages(QStringLiteral("old.Wave.bmp")));
  dialogs_.replaceAnswers.push_back(true);

  QImage bitmap = WhiteBitmap();
  Save(bitmap, ShownMode::Waveform, State8000(50, 100), InImages(QStringLiteral("old")));
  EXPECT_EQ(dialogs_.replaceQuestions, QStringList{path});
  EXPECT_TRUE(dialogs_.errors.isEmpty());
  EXPECT_EQ(QFileInfo(path).size(), 54 + Width * Height * 4);
  const QImage saved(path);
  EXPECT_EQ(saved.size(), QSize(Width, Height));
  EXPECT_EQ(saver_.FileName(), path);
}

// No goes back to the dialog with the name as it was chosen; another name
// is then saved and the old file is left alone. No and then Cancel leave
// everything as it was.
TEST_F(SaverTest, NoReturnsToTheDialogWithTheChosenName) {
  const QString path = OldFile(InImages(QStringLiteral("old.Spec.bmp")));
  const QString other = InImages(QStringLiteral("new.Spec.bmp"));
  QImage bitmap = WhiteBitmap();
  const QImage before = bitmap.copy();

  dialogs_.saveAnswers.push_back(InImages(QStringLiteral("old")));
  dialogs_.replaceAnswers.push_back(false);
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), std::nullopt);  // then Cancel
  EXPECT_EQ(dialogs_.replaceQuestions, QStringList{path});
  ASSERT_EQ(dialogs_.saveCalls.size(), 2u);
  EXPECT_EQ(dialogs_.saveCalls[1].proposed, InImages(QStringLiteral("old")));
  EXPECT_EQ(saver_.FileName(), QStringLiteral("Untitled"));
  EXPECT_EQ(bitmap, before);
  EXPECT_EQ(cursorRedraws_, 0);
  EXPECT_EQ(QFileInfo(path).size(), 100000);

  dialogs_.saveAnswers.push_back(InImages(QStringLiteral("old")));
  dialogs_.replaceAnswers.push_back(false);
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), InImages(QStringLiteral("new")));
  ASSERT_EQ(dialogs_.saveCalls.size(), 4u);
  EXPECT_EQ(dialogs_.saveCalls[2].proposed, QStringLiteral("Untitled"));
  EXPECT_EQ(dialogs_.saveCalls[3].proposed, InImages(QStringLiteral("old")));
  EXPECT_EQ(dialogs_.replaceQuestions.size(), 2);  // none for the new name
  EXPECT_EQ(QFileInfo(path).size(), 100000);
  EXPECT_EQ(QFileInfo(other).size(), 54 + Width * Height * 4);
  EXPECT_EQ(saver_.FileName(), other);
  EXPECT_EQ(cursorRedraws_, 1);
}

// A name that only exists without the suffix is no reason to ask.
TEST_F(SaverTest, NoQuestionForTheUnsuffixedName) {
  OldFile(InImages(QStringLiteral("plain")));
  QImage bitmap = WhiteBitmap();
  Save(bitmap, ShownMode::Sonagraph, State8000(50, 100), InImages(QStringLiteral("plain")));
  EXPECT_TRUE(dialogs_.replaceQuestions.isEmpty());
  EXPECT_TRUE(QFile::exists(InImages(QStringLiteral("plain.Sona.bmp"))));
  EXPECT_EQ(QFileInfo(InImages(QStringLiteral("plain"))).size(), 100000);
}

TEST(ReplaceQuestion, NamesTheFileAndAsks) {
  EXPECT_EQ(ReplaceQuestion(QStringLiteral("/tmp/Images/test.Spec.bmp")),
            QStringLiteral("test.Spec.bmp already exists.\nDo you want to replace it?"));
}

TEST_F(SaverTest, CancelLeavesEverythingAsItWas) {
  QImage bitmap = WhiteBitmap();
  const QImage before = bitmap.copy();
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), std::nullopt);
  EXPECT_EQ(bitmap, before);
  EXPECT_EQ(saver_.FileName(), QStringLiteral("Untitled"));
  EXPECT_EQ(cursorRedraws_, 0);
  EXPECT_TRUE(QDir(Images()).entryList(QDir::Files).isEmpty());
}

// The refresh leaves both cursor lines on the display in the spectrum and
// waveform modes and none in the sonagraph mode. The mark cursor here runs
// under the annotation, so that the annotation cuts it in the saved file;
// after the save it is drawn whole again except in the sonagraph mode.
TEST_F(SaverTest, CursorLinesInTheFileAndDrawnAgainAfterTheSave) {
  struct Case {
    ShownMode shown;
    const char* suffix;
    bool cursors;
  };
  const Case cases[] = {{ShownMode::Spectrum, ".Spec.bmp", true},
                        {ShownMode::Waveform, ".Wave.bmp", true},
                        {ShownMode::Sonagraph, ".Sona.bmp", false}};
  const std::uint16_t mark = Width - 75;
  const std::uint16_t space = 100;
  const AnalyserState state = State8000(mark, space);
  const QRgb green = MarkColour.rgb();
  const QRgb red = SpaceColour.rgb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    cursorRedraws_ = 0;
    QImage bitmap = WhiteBitmap();
    if (c.cursors) DrawCursorColumns(bitmap, Height, mark, space);
    Save(bitmap, c.shown, state, InImages(QStringLiteral("modes")));

    const QImage saved(InImages(QStringLiteral("modes") + QString::fromLatin1(c.suffix)));
    ASSERT_EQ(saved.size(), QSize(Width, Height));
    int redRows = 0;
    for (int y = 0; y < Height; ++y) redRows += saved.pixel(space, y) == red ? 1 : 0;
    EXPECT_EQ(redRows, c.cursors ? Height : 0);
    EXPECT_NE(saved.pixel(mark, 10), green) << "the annotation is drawn before the file is written";
    EXPECT_EQ(saved.pixel(mark, Height - 1) == green, c.cursors);

    EXPECT_EQ(cursorRedraws_, c.cursors ? 1 : 0);
    EXPECT_EQ(bitmap.pixel(mark, 10) == green, c.cursors) << "the display keeps the annotation over the cursor";
  }
}

// 8000 Hz, bandwidth 4000, mark at 50 and space at 100: the lines read
// "Rate  : 8000", "Cursor: 390" (390.625 truncated) and "Cursor: 781".
TEST_F(SaverTest, AnnotationShowsRateAndCursorFrequencies) {
  QImage bitmap = WhiteBitmap();
  Save(bitmap, ShownMode::Sonagraph, State8000(50, 100), InImages(QStringLiteral("note")));
  const QImage saved = QImage(InImages(QStringLiteral("note.Sona.bmp"))).convertToFormat(QImage::Format_RGB32);

  QImage expected = WhiteBitmap();
  DrawAnnotation(expected, {"Rate  : 8000", "Cursor: 390", "Cursor: 781"});
  EXPECT_EQ(saved, expected);
  QImage otherMark = WhiteBitmap();
  DrawAnnotation(otherMark, {"Rate  : 8000", "Cursor: 391", "Cursor: 781"});
  EXPECT_NE(saved, otherMark);
}

// Each line in its colour, right of x = width - 80 and within its 20-pixel
// band, on an opaque white background over whatever the display shows.
TEST(DrawAnnotation, ColoursPlacesAndOpaqueBackground) {
  QImage bitmap(Width, Height, QImage::Format_RGB32);
  bitmap.fill(TraceColour);
  DrawAnnotation(bitmap, {"Rate  : 8000", "Cursor: 390", "Cursor: 781"});
  struct Band {
    int top;
    QRgb colour;
  };
  const Band bands[] = {{5, qRgb(0, 0, 0)}, {25, MarkColour.rgb()}, {45, SpaceColour.rgb()}};
  const QRgb white = BackgroundColour.rgb();
  for (const Band& band : bands) {
    int coloured = 0;
    int whites = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        if (bitmap.pixel(x, y) != band.colour) continue;
        ++coloured;
        EXPECT_GE(x, Width - 80);
        EXPECT_GE(y, band.top);
        EXPECT_LT(y, band.top + 20);
      }
    }
    for (int x = Width - 80; x < Width; ++x) whites += bitmap.pixel(x, band.top + 1) == white ? 1 : 0;
    EXPECT_GT(coloured, 10) << "band at " << band.top;
    EXPECT_GT(whites, 20) << "band at " << band.top;
  }
  EXPECT_EQ(bitmap.pixel(Width - 81, 10), TraceColour.rgb()) << "nothing left of the texts";
}

TEST_F(SaverTest, FailedWriteShowsTheErrorAndSkipsTheCursors) {
  // A folder stands where the file should be written.
  ASSERT_TRUE(QDir().mkpath(InImages(QStringLiteral("blocked.Spec.bmp"))));
  QImage bitmap = WhiteBitmap();
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), InImages(QStringLiteral("blocked")));
  ASSERT_EQ(dialogs_.errors.size(), 1);
  EXPECT_TRUE(dialogs_.errors[0].contains(QStringLiteral("blocked.Spec.bmp"))) << dialogs_.errors[0].toStdString();
  EXPECT_TRUE(dialogs_.errors[0].contains(QStringLiteral("directory"))) << dialogs_.errors[0].toStdString();
  EXPECT_EQ(cursorRedraws_, 0);
  EXPECT_EQ(saver_.FileName(), InImages(QStringLiteral("blocked.Spec.bmp")));
}

// The sonagraph keeps each row's grey value in the fourth byte of its
// pixels. The saved file has 255 there, so that readers which take the
// byte for alpha (ImageMagick) show the picture opaque; the display keeps
// its bytes.
TEST_F(SaverTest, SavedSonagraphHasAnOpaqueFourthByteAndTheDisplayKeepsItsBytes) {
  QImage bitmap = WhiteBitmap();
  for (int y = 0; y < Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < Width; ++x) line[x] = (static_cast<QRgb>((x + y) % 256) << 24) | (line[x] & 0xFFFFFFu);
  }
  const QImage shown = bitmap.copy();
  Save(bitmap, ShownMode::Sonagraph, State8000(50, 100), InImages(QStringLiteral("grey")));
  ASSERT_TRUE(dialogs_.errors.isEmpty());
  QFile file(InImages(QStringLiteral("grey.Sona.bmp")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 54 + 4 * Width * Height);
  int notOpaque = 0;
  for (qsizetype i = 54 + 3; i < bytes.size(); i += 4) notOpaque += static_cast<unsigned char>(bytes[i]) != 255;
  EXPECT_EQ(notOpaque, 0);
  // Away from the annotation the display is as it was, fourth bytes too.
  for (const QPoint p : {QPoint(0, 0), QPoint(10, 100), QPoint(Width - 100, Height - 1)}) {
    EXPECT_EQ(bitmap.pixel(p), shown.pixel(p)) << p.x() << "," << p.y();
  }
}

// After a save that failed (here in a folder that cannot hold files), the
// next save dialog opens in the snapshot folder, proposing the name alone.
TEST_F(SaverTest, AfterAFailedSaveTheNextDialogProposesTheNameInTheSnapshotFolder) {
  QImage bitmap = WhiteBitmap();
  Save(bitmap, ShownMode::Sonagraph, State8000(50, 100), QStringLiteral("/proc/x"));
  ASSERT_EQ(dialogs_.errors.size(), 1);
  EXPECT_TRUE(dialogs_.errors[0].startsWith(QStringLiteral("Cannot create /proc/x.Sona.bmp")))
      << dialogs_.errors[0].toStdString();
  Save(bitmap, ShownMode::Sonagraph, State8000(50, 100), std::nullopt);
  ASSERT_EQ(dialogs_.saveCalls.size(), 2);
  EXPECT_EQ(dialogs_.saveCalls[1].folder, Images());
  EXPECT_EQ(dialogs_.saveCalls[1].proposed, QStringLiteral("x.Sona.bmp"));
  // A successful save is proposed again with its folder.
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), InImages(QStringLiteral("ok")));
  Save(bitmap, ShownMode::Spectrum, State8000(50, 100), std::nullopt);
  EXPECT_EQ(dialogs_.saveCalls.back().proposed, InImages(QStringLiteral("ok.Spec.bmp")));
}

}  // namespace
}  // namespace tavri
