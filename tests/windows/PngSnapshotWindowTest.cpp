// Snapshots saved as PNG from the real window: the format chosen in the
// options window's section, a known tone saved with its overlays, caption
// and text chunks, the transform the resolution feature draws with, and
// the viewer opening the PNG through the open button.

#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <filesystem>
#include <optional>

#include "WindowsFixture.h"
#include "display/Colours.h"
#include "pictures/PictureSection.h"
#include "pictures/PicturesFeature.h"
#include "resolution/ResolutionFeature.h"
#include "settings/OptionsStore.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/ScriptedDialogs.h"

namespace tavri {
namespace {

const QColor OverlayColour(255, 0, 255);
constexpr int OverlayX = 200;

// A feature drawing one line over the display, as the scales draw theirs:
// on the screen only, never into the picture.
class LineOverlay final : public Feature {
 public:
  void PaintOverlay(QPainter& painter, int /*width*/, int height) override {
    painter.setPen(OverlayColour);
    painter.drawLine(OverlayX, 0, OverlayX, height - 1);
  }
};

class PngSnapshotWindow : public UnstartedWindows {
 protected:
  PngSnapshotWindow() {
    form1.AddFeature(overlay);
    form1.UseSnapshotDialogs(dialogs, Folder());
    form1.AttachImageViewer(&viewer);
    features->pictures->SetClock([] { return QDateTime(QDate(2026, 12, 17), QTime(16, 11, 31), Qt::UTC); });
    StartShown();
  }

  std::filesystem::path Folder() const { return ProgramFolder() / "Images"; }
  QString InFolder(const QString& name) const { return QFile::decodeName(Folder().c_str()) + QLatin1Char('/') + name; }

  // The user's choice in the "Pictures" section.
  void Choose(SnapshotFormat format) {
    QComboBox& box = *features->pictures->Section().format;
    box.setCurrentIndex(box.findData(static_cast<int>(format)));
  }

  // A 1000 Hz tone at the first-run rate (8000 Hz: bin 64, x = 128), the
  // display then frozen.
  void FreezeOverTone(SpeedButton* mode) {
    mode->click();
    backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
    Record(300);
    form1.Onbutton->click();
  }

  void Save(const QString& name) {
    dialogs.saveAnswers.push_back(InFolder(name));
    form1.SaveButton->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  }

  static QImage Read(const QString& path) {
    QImageReader reader(path);
    QImage read = reader.read();
    EXPECT_FALSE(read.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    return read;
  }

  LineOverlay overlay;
  test::ScriptedDialogs dialogs;
  TEditForm viewer;
};

// The span's ends as the "Span" chunk states them ("0 to 4000 Hz").
std::optional<std::pair<double, double>> SpanOf(const QImage& png) {
  const QStringList words = png.text(QStringLiteral("Span")).split(QLatin1Char(' '));
  if (words.size() != 4 || words[1] != QLatin1String("to")) return std::nullopt;
  return std::make_pair(words[0].toDouble(), words[2].toDouble());
}

// The column of the trace's highest pixel.
int PeakColumn(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) == TraceColour) return x;
    }
  }
  return -1;
}

TEST_F(PngSnapshotWindow, ToneSitsWhereTheStatedSpanPutsItWithOverlaysCaptionAndFacts) {
  Choose(SnapshotFormat::Png);
  FreezeOverTone(form1.Specbutton);
  const QImage before = form1.SpecDisplay->Bitmap().copy();
  Save(QStringLiteral("tone"));

  EXPECT_FALSE(QFile::exists(InFolder(QStringLiteral("tone.Spec.bmp"))));
  const QImage png = Read(InFolder(QStringLiteral("tone.Spec.png")));
  EXPECT_EQ(form1.SpecDisplay->Bitmap(), before) << "the display is neither annotated nor given the overlay";

  EXPECT_EQ(png.text(QStringLiteral("Title")), QStringLiteral("Tavri Spectrum"));
  EXPECT_EQ(png.text(QStringLiteral("Creation Time")), QStringLiteral("2026-12-17T16:11:31Z"));
  EXPECT_EQ(png.text(QStringLiteral("Sample rate")), QStringLiteral("8000 Hz"));
  EXPECT_EQ(png.text(QStringLiteral("Transform length")), QStringLiteral("512"));
  EXPECT_EQ(png.text(QStringLiteral("Window")), QStringLiteral("rectangular"));
  EXPECT_EQ(png.text(QStringLiteral("Span")), QStringLiteral("0 to 4000 Hz"));
  // The first-run cursors at 50 and 100: 390.625 and 781.25 Hz, cut to
  // whole Hz as the read-outs show them.
  EXPECT_EQ(png.text(QStringLiteral("Mark cursor")), QStringLiteral("390 Hz"));
  EXPECT_EQ(png.text(QStringLiteral("Space cursor")), QStringLiteral("781 Hz"));
  EXPECT_EQ(png.text(QStringLiteral("Shift")), QStringLiteral("390 Hz"));

  // The picture as the screen shows it: the display's pixels with the
  // overlay's line, then the caption strip.
  const int width = before.width();
  const int height = before.height();
  ASSERT_EQ(png.width(), width);
  ASSERT_GT(png.height(), height);
  QImage shown = before.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) shown.setPixelColor(OverlayX, y, OverlayColour);
  EXPECT_EQ(png.copy(0, 0, width, height).convertToFormat(QImage::Format_RGB32), shown);

  // The tone read through the span the file states.
  const auto span = SpanOf(png);
  ASSERT_TRUE(span.has_value()) << png.text(QStringLiteral("Span")).toStdString();
  const int peak = PeakColumn(png.copy(0, 0, width, height));
  ASSERT_GE(peak, 0);
  const double hz = span->first + (peak + 0.5) * (span->second - span->first) / width;
  EXPECT_NEAR(hz, 1000, 8000.0 / 512) << "peak at x = " << peak;

  // The caption under it names the cursors in their colours.
  int green = 0;
  int red = 0;
  for (int y = height; y < png.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      green += png.pixelColor(x, y) == MarkColour ? 1 : 0;
      red += png.pixelColor(x, y) == SpaceColour ? 1 : 0;
    }
  }
  EXPECT_GT(green, 10);
  EXPECT_GT(red, 10);
}

TEST_F(PngSnapshotWindow, SonagraphStatesTheTransformTheResolutionDrawsWith) {
  Choose(SnapshotFormat::Png);
  features->resolution->Apply(4096, WindowKind::Hann);
  FreezeOverTone(form1.SonaButton);
  Save(QStringLiteral("rows"));

  const QImage png = Read(InFolder(QStringLiteral("rows.Sona.png")));
  EXPECT_EQ(png.text(QStringLiteral("Title")), QStringLiteral("Tavri Sonagraph"));
  EXPECT_EQ(png.text(QStringLiteral("Transform length")), QStringLiteral("4096"));
  EXPECT_EQ(png.text(QStringLiteral("Window")), QStringLiteral("hann"));
  EXPECT_EQ(png.text(QStringLiteral("Span")),
            QStringLiteral("%1 to %2 Hz").arg(form1.Label4->Caption(), form1.MaxAudioFreq->Caption()));
  EXPECT_EQ(png.text(QStringLiteral("Mark cursor")), form1.MarkLabel->Caption() + QStringLiteral(" Hz"));
}

TEST_F(PngSnapshotWindow, WaveformStatesItsTimesAndNoTransform) {
  Choose(SnapshotFormat::Png);
  FreezeOverTone(form1.WaveButton);
  Save(QStringLiteral("wave"));

  const QImage png = Read(InFolder(QStringLiteral("wave.Wave.png")));
  EXPECT_EQ(png.text(QStringLiteral("Title")), QStringLiteral("Tavri Waveform"));
  EXPECT_EQ(png.text(QStringLiteral("Span")), QStringLiteral("0 to %1 ms").arg(form1.MaxAudioFreq->Caption()));
  EXPECT_EQ(png.text(QStringLiteral("Mark cursor")), form1.MarkLabel->Caption() + QStringLiteral(" ms"));
  EXPECT_EQ(png.text(QStringLiteral("Freq")), form1.Panel5->Caption() + QStringLiteral(" Hz"));
  EXPECT_TRUE(png.text(QStringLiteral("Transform length")).isEmpty());
}

TEST_F(PngSnapshotWindow, ViewerOpensTheSavedPngAndTheChoiceIsKept) {
  Choose(SnapshotFormat::Png);
  FreezeOverTone(form1.Specbutton);
  Save(QStringLiteral("shown"));
  dialogs.pictureAnswers.push_back(InFolder(QStringLiteral("shown.Spec.png")));
  form1.OpenButton->click();

  ASSERT_EQ(dialogs.pictureCalls.size(), 1u);
  EXPECT_EQ(dialogs.pictureCalls[0].filters, QtNameFilters(PngJpegPictureFilter));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.Picture().size(), Read(InFolder(QStringLiteral("shown.Spec.png"))).size());

  OptionsStore store;
  features->pictures->StoreOptions(store);
  EXPECT_EQ(store.Text("Snapshot/Format"), "png");

  // Back to the bitmap: the specified annotated file and picture dialog.
  Choose(SnapshotFormat::Bmp);
  Save(QStringLiteral("again"));
  EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("again.Spec.bmp"))));
  dialogs.pictureAnswers.push_back(std::nullopt);
  form1.OpenButton->click();
  ASSERT_EQ(dialogs.pictureCalls.size(), 2u);
  EXPECT_EQ(dialogs.pictureCalls[1].filters, QtNameFilters(PictureDialogFilter));
}

}  // namespace
}  // namespace tavri
