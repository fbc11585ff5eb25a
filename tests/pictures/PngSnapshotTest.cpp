// The PNG snapshot: the picture above its caption strip, the text chunks as
// a PNG reader finds them, the [Snapshot] Format key and its section.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <vector>

#include "display/Colours.h"
#include "pictures/PictureOptions.h"
#include "pictures/PictureSection.h"
#include "pictures/PngSnapshot.h"
#include "settings/OptionsStore.h"

namespace tavri {
namespace {

// A picture no caption could be mistaken for: a blue diagonal on a grey
// ground.
QImage Scene(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(QColor(200, 200, 200));
  // The diagonal stops at the shorter side: Scene(64, 32) gets 32 blue pixels, from (0, 0) to (31,
  // 31), on grey.
  for (int i = 0; i < std::min(width, height); ++i) picture.setPixelColor(i, i, QColor(0, 0, 255));
  return picture;
}

// Eight caption fields; only the mark and space fields name a role, so they alone should show up
// in MarkColour and SpaceColour pixels in the strip.
const std::vector<CaptionField> Fields = {
    {"Tavri Spectrum"},
    {"2026-12-17 16:11:31 UTC"},
    {"48000 Hz"},
    {"4096 points, hann"},
    {"0 - 24000 Hz"},
    {"Mark 1000 Hz", CaptionRole::Mark},
    {"Space 1200 Hz", CaptionRole::Space},
    {"Shift 200 Hz"},
};

// Pixels of `colour` in rows from..to-1.
int Count(const QImage& image, int from, int to, QColor colour) {
  int count = 0;
  for (int y = from; y < to; ++y) {
    // Colours are matched exactly, so blended edge pixels of drawn text count towards no colour;
    // the thresholds below are lower bounds, not totals.
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
  }
  return count;
}

TEST(ComposeSnapshot, KeepsThePictureAndWrapsTheCaptionToTheWidth) {
  int wideStrip = 0;
  // 1600 must come first: it records wideStrip, which the two narrower widths are then compared
  // against.
  for (const int width : {1600, 512, 100}) {
    const QImage picture = Scene(width, 120);
    const QImage composed = ComposeSnapshot(picture, Fields, {});
    ASSERT_EQ(composed.width(), width);
    ASSERT_GT(composed.height(), picture.height()) << width;
    // The top rows must equal the picture pixel for pixel, so the caption strip may only be added
    // below it, never drawn over it.
    EXPECT_EQ(composed.copy(0, 0, width, picture.height()), picture) << width;
    const int strip = composed.height() - picture.height();
    // Every field is drawn, the cursors' in their colours.
    EXPECT_GT(Count(composed, picture.height(), composed.height(), MarkColour), 10) << width;
    EXPECT_GT(Count(composed, picture.height(), composed.height(), SpaceColour), 10) << width;
    EXPECT_GT(Count(composed, picture.height(), composed.height(), QColor(0, 0, 0)), 50) << width;
    if (width == 1600) {
      wideStrip = strip;
    } else {
      // At 512 and 100 pixels the same eight fields cannot fit the lines they took at 1600, so the
      // strip must grow taller.
      EXPECT_GT(strip, wideStrip) << width << ": a narrower picture wraps the caption onto more lines";
    }
  }
  // No facts, no strip.
  EXPECT_EQ(ComposeSnapshot(Scene(64, 32), {}, {}).size(), QSize(64, 32));
}

TEST(WritePng, TextChunksReadBackAsWrittenWithLatin1AsTextAndOtherAsInternational) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("shot.Spec.png"));
  // The Comment value holds the UTF-8 bytes of a Greek delta; QString::fromStdString decodes them
  // as UTF-8 when the read-back text is compared.
  const std::vector<TextChunk> chunks = {
      {"Title", "Tavri Spectrum"},
      {"Sample rate", "48000 Hz"},
      {"Span", "0 to 24000 Hz"},
      {"Comment",
       "\xCE\x94"
       "f = 200 Hz"},  // a Greek capital delta: beyond Latin-1
  };
  const QImage composed = ComposeSnapshot(Scene(300, 80), Fields, chunks);
  QString error;
  ASSERT_TRUE(WritePng(composed, file, error)) << error.toStdString();

  QImageReader reader(file);
  EXPECT_EQ(reader.format(), QByteArray("png"));
  const QImage read = reader.read();
  ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), composed.convertToFormat(QImage::Format_RGB32));
  for (const TextChunk& chunk : chunks) {
    EXPECT_EQ(read.text(QString::fromStdString(chunk.keyword)), QString::fromStdString(chunk.value)) << chunk.keyword;
  }
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  // The explicit length of 24 is the chunk type (4 bytes) plus "Sample rate" (11), the NUL
  // separator (1) and "48000 Hz" (8); without it the embedded NUL would end the array early.
  EXPECT_TRUE(
      bytes.contains(QByteArray("tEXtSample rate\0"
                                "48000 Hz",
                                24)));
  // The delta cannot go in a Latin-1 tEXt chunk, so the comment has to appear as an iTXt chunk
  // instead.
  EXPECT_TRUE(bytes.contains(QByteArray("iTXtComment")));
}

TEST(WritePng, FailureGivesTheReasonWithTheName) {
  QTemporaryDir dir;
  // A folder named like the PNG stands at the path, so writing the file there must fail.
  const QString folder = dir.filePath(QStringLiteral("taken.png"));
  ASSERT_TRUE(QDir().mkdir(folder));
  QString error;
  EXPECT_FALSE(WritePng(Scene(20, 20), folder, error));
  EXPECT_TRUE(error.contains(folder)) << error.toStdString();
}

// Only the exact text "png" loads as Png; "bmp", "jpeg", an empty text and a store without the key
// all give Bmp.
TEST(SnapshotFormatKey, PngOnlyWhenSpelledSoElseTheBitmap) {
  struct Case {
    const char* text;
    SnapshotFormat format;
  };
  for (const Case& c : {Case{"png", SnapshotFormat::Png}, Case{"bmp", SnapshotFormat::Bmp},
                        Case{"jpeg", SnapshotFormat::Bmp}, Case{"", SnapshotFormat::Bmp}}) {
    OptionsStore store;
    store.SetText("Snapshot/Format", c.text);
    EXPECT_EQ(LoadSnapshotFormat(store), c.format) << c.text;
  }
  EXPECT_EQ(LoadSnapshotFormat(OptionsStore{}), SnapshotFormat::Bmp);
  // Each format must survive a store and load through the same store.
  for (const SnapshotFormat format : {SnapshotFormat::Bmp, SnapshotFormat::Png}) {
    OptionsStore store;
    StoreSnapshotFormat(format, store);
    EXPECT_EQ(LoadSnapshotFormat(store), format);
  }
  OptionsStore png;
  StoreSnapshotFormat(SnapshotFormat::Png, png);
  EXPECT_EQ(png.Text("Snapshot/Format"), "png");

  // An empty store gives no screen pacing; a stored value is written as the word "true" or
  // "false".
  EXPECT_FALSE(LoadScreenPace(OptionsStore{}));
  for (const bool paced : {true, false}) {
    OptionsStore store;
    StoreScreenPace(paced, store);
    EXPECT_EQ(store.Text("Display/ScreenPace"), paced ? "true" : "false");
    EXPECT_EQ(LoadScreenPace(store), paced);
  }
}

TEST(PictureSection, UsersChoiceReachesTheOwnerButSettingItDoesNot) {
  std::vector<SnapshotFormat> chosen;
  std::vector<bool> paced;
  // The first callback receives format choices and the second pacing changes; both vectors are
  // declared before the section, so they outlive it.
  PictureSection section(
      {[&chosen](SnapshotFormat format) { chosen.push_back(format); }, [&paced](bool on) { paced.push_back(on); }});
  EXPECT_FALSE(section.format->toolTip().isEmpty());
  // Setting the format from code must not call back to the owner.
  section.SetFormat(SnapshotFormat::Png);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(section.format->currentData().toInt(), static_cast<int>(SnapshotFormat::Png));
  // Picking Bmp in the combo box, as the user would, calls back exactly once.
  section.format->setCurrentIndex(section.format->findData(static_cast<int>(SnapshotFormat::Bmp)));
  EXPECT_EQ(chosen, std::vector<SnapshotFormat>{SnapshotFormat::Bmp});

  section.SetScreenPace(true);
  EXPECT_TRUE(paced.empty());
  // The click toggles the box that SetScreenPace(true) had ticked, so the owner hears false once.
  section.screenPace->click();
  EXPECT_EQ(paced, std::vector<bool>{false});
}

}  // namespace
}  // namespace tavri
