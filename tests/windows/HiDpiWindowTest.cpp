// The main window on a screen of device pixel ratio 2 (HiDpiTestMain.cpp):
// what the images show on screen, read back from their grabbed pixels, and
// what stays logical: the bitmaps, the mouse positions, the read-outs and
// the saved snapshot, which must equal the one saved at ratio 1.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "scales/ScalesFeature.h"
#include "snapshot/ScriptedDialogs.h"

namespace tavri {
namespace {

using test::Blue;
using test::Green;
using test::Red;
using test::White;

// Where the snapshot test, run again at ratio 1, saves its picture.
constexpr char ReferenceVariable[] = "TAVRI_TEST_SAVE_AT_RATIO_1";

class HiDpiWindow : public Windows {
 protected:
  HiDpiWindow() {
    form1.UseSnapshotDialogs(dialogs, ProgramFolder() / "Images");
    form1.show();
  }

  ImageView& Spec() { return *form1.SpecDisplay; }
  ImageView& Strip() { return *form1.CursorDisplay; }

  // What the control puts on screen, at device resolution.
  static QImage Shown(ImageView& image) { return image.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Columns of `picture` whose pixels in rows [top, bottom) all have `colour`.
  static std::vector<int> FullColumns(const QImage& picture, QRgb colour, int top, int bottom) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
      bool full = true;
      for (int y = top; y < bottom && full; ++y) full = picture.pixel(x, y) == colour;
      if (full) columns.push_back(x);
    }
    return columns;
  }

  // A trace with flat runs, steep flanks and a slope: a raised cosine of
  // period 128 points.
  static Polyline Wavy(int height) {
    Polyline line{};
    for (int i = 1; i <= PointCount; ++i) {
      line[i] = {i, static_cast<int>(height / 2 + height / 3 * std::cos(i * 6.283185307179586 / 128))};
    }
    return line;
  }

  void ShowSpectrum(const Polyline& trace) {
    form1.Specbutton->click();
    State().SpecPoints = trace;
    form1.Timer1Timer();
  }

  test::ScriptedDialogs dialogs;
};

TEST_F(HiDpiWindow, ScreenHasRatio2AndTheBitmapsStayLogical) {
  ASSERT_EQ(Spec().devicePixelRatioF(), 2.0);
  ShowSpectrum(test::Flat(30));
  EXPECT_EQ(Spec().Bitmap().size(), Spec().size());
  EXPECT_EQ(Spec().Bitmap().devicePixelRatio(), 1.0);
  EXPECT_EQ(Spec().Bitmap().pixel(20, 30), Blue);
  EXPECT_EQ(Spec().Bitmap().pixel(50, 0), Green);
  EXPECT_EQ(Spec().Bitmap().pixel(100, Spec().height() - 1), Red);
}

TEST_F(HiDpiWindow, TraceAndCursorsAreOneDevicePixelWideAtTwiceTheirPosition) {
  ShowSpectrum(test::Flat(30));
  const QImage shown = Shown(Spec());
  ASSERT_EQ(shown.size(), 2 * Spec().size());
  const int rows = shown.height();
  EXPECT_EQ(FullColumns(shown, Green, 0, rows), std::vector<int>{100});
  EXPECT_EQ(FullColumns(shown, Red, 0, rows), std::vector<int>{200});
  for (int x : {0, 1, 1022, 1023}) EXPECT_EQ(shown.pixel(x, 60), White) << x << ": line ends, last point left out";
  for (int x : {2, 3, 99, 101, 199, 201, 1021}) {
    EXPECT_EQ(shown.pixel(x, 60), Blue) << x;
    EXPECT_EQ(shown.pixel(x, 59), White) << x << ": one device pixel high";
    EXPECT_EQ(shown.pixel(x, 61), White) << x << ": one device pixel high";
  }
}

// A sloped trace is as thin as a flat one: no 2 x 2 block of device pixels
// is all blue, and it covers about twice the pixels it has in the bitmap,
// not four times.
TEST_F(HiDpiWindow, SlopedTraceHasNoEnlargedPixels) {
  ShowSpectrum(Wavy(Spec().height()));
  const QImage shown = Shown(Spec());
  int blue = 0;
  for (int y = 0; y + 1 < shown.height(); ++y) {
    for (int x = 0; x + 1 < shown.width(); ++x) {
      const bool block = shown.pixel(x, y) == Blue && shown.pixel(x + 1, y) == Blue && shown.pixel(x, y + 1) == Blue &&
                         shown.pixel(x + 1, y + 1) == Blue;
      ASSERT_FALSE(block) << x << "," << y;
      blue += shown.pixel(x, y) == Blue ? 1 : 0;
    }
  }
  int logicalBlue = 0;
  for (int y = 0; y < Spec().Bitmap().height(); ++y) {
    for (int x = 0; x < Spec().Bitmap().width(); ++x) logicalBlue += Spec().Bitmap().pixel(x, y) == Blue ? 1 : 0;
  }
  EXPECT_GT(blue, logicalBlue) << "twice as many pixels along the trace";
  EXPECT_LT(blue, 3 * logicalBlue) << "not four times: not enlarged";
}

// The sonagraph is a picture: shown enlarged, pixel by pixel; its cursors on
// the strip stay one device pixel wide.
TEST_F(HiDpiWindow, SonagraphIsShownEnlarged) {
  form1.SonaButton->click();
  State().SpecPoints = Wavy(Spec().height());
  for (int row = 0; row < 12; ++row) form1.Timer1Timer();
  const QImage& bitmap = Spec().Bitmap();
  const QImage shown = Shown(Spec());
  ASSERT_EQ(shown.size(), 2 * bitmap.size());
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(shown.pixel(x, y), bitmap.pixel(x / 2, y / 2)) << x << "," << y;
  }
  const QImage strip = Shown(Strip());
  ASSERT_EQ(strip.size(), 2 * Strip().size());
  EXPECT_EQ(FullColumns(strip, Green, 0, strip.height()), std::vector<int>{100});
  EXPECT_EQ(FullColumns(strip, Red, 0, strip.height()), std::vector<int>{200});
}

// The mouse works in logical pixels: the drag of the DPR-1 window test gives
// the same cursors and read-outs, and the frozen display shows the moved
// cursor at twice its position.
TEST_F(HiDpiWindow, DraggedCursorReadsAsAtRatio1) {
  ShowSpectrum(test::Flat(30));
  form1.Onbutton->click();
  State().MarkPos = 200;
  State().SpacePos = 300;
  for (auto [type, held, at] : {std::tuple{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton), QPoint(210, 20)},
                                std::tuple{QEvent::MouseMove, Qt::MouseButtons(Qt::LeftButton), QPoint(50, 40)},
                                std::tuple{QEvent::MouseButtonRelease, Qt::MouseButtons(), QPoint(50, 40)}}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(Spec().mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&Spec(), &event);
  }
  EXPECT_EQ(State().MarkPos, 50);
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("390"));
  const QImage shown = Shown(Spec());
  EXPECT_EQ(FullColumns(shown, Green, 0, shown.height()), std::vector<int>{100});
  EXPECT_EQ(FullColumns(shown, Red, 0, shown.height()), std::vector<int>{600});
}

// The same frozen spectrum saved here and by this program at ratio 1: the
// files are the same, byte for byte.
TEST_F(HiDpiWindow, SnapshotIsTheSameAsAtRatio1) {
  ShowSpectrum(Wavy(Spec().height()));
  form1.Onbutton->click();
  const QString reference = qEnvironmentVariable(ReferenceVariable);
  dialogs.saveAnswers.push_back(reference.isEmpty() ? QString::fromStdString((ProgramFolder() / "shot").string())
                                                    : reference);
  form1.SaveButton->click();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  if (!reference.isEmpty()) return;  // this program again, at ratio 1, for the comparison below

  QTemporaryDir other;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
  environment.insert(QLatin1String(ReferenceVariable), other.filePath(QStringLiteral("shot")));
  QProcess atRatio1;
  atRatio1.setProcessEnvironment(environment);
  atRatio1.setProcessChannelMode(QProcess::MergedChannels);
  atRatio1.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=HiDpiWindow.SnapshotIsTheSameAsAtRatio1")});
  ASSERT_TRUE(atRatio1.waitForFinished(60000));
  ASSERT_EQ(atRatio1.exitCode(), 0) << atRatio1.readAll().toStdString();

  QFile here(QString::fromStdString((ProgramFolder() / "shot.Spec.bmp").string()));
  QFile there(other.filePath(QStringLiteral("shot.Spec.bmp")));
  ASSERT_TRUE(here.open(QIODevice::ReadOnly));
  ASSERT_TRUE(there.open(QIODevice::ReadOnly));
  const QByteArray saved = here.readAll();
  EXPECT_EQ(QImage::fromData(saved).width(), Spec().width());
  EXPECT_TRUE(saved == there.readAll()) << "the file saved at ratio 2 differs from the one at ratio 1";
}

// After a save the display shows the annotation drawn at device resolution
// (not the bitmap's text enlarged), with the trace and cursors around it
// still one device pixel wide.
TEST_F(HiDpiWindow, SavedAnnotationIsDrawnAtDeviceResolutionBesideTheThinTrace) {
  ShowSpectrum(Wavy(Spec().height()));
  form1.Onbutton->click();
  dialogs.saveAnswers.push_back(QString::fromStdString((ProgramFolder() / "shot").string()));
  form1.SaveButton->click();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

  const QImage& bitmap = Spec().Bitmap();
  const QImage shown = Shown(Spec());
  int text = 0;
  int unlikeEnlarged = 0;
  for (int y = 0; y < 2 * 60; ++y) {
    for (int x = 2 * (bitmap.width() - 80); x < shown.width(); ++x) {
      text += shown.pixel(x, y) == qRgb(0, 0, 0);
      unlikeEnlarged += shown.pixel(x, y) != bitmap.pixel(x / 2, y / 2);
    }
  }
  EXPECT_GT(text, 0) << "the rate read-out is on the display";
  EXPECT_GT(unlikeEnlarged, 0) << "the annotation is the bitmap's text enlarged pixel by pixel";
  EXPECT_EQ(FullColumns(shown, Green, 0, shown.height()), std::vector<int>{100}) << "cursors drawn again, thin";
  int thick = 0;
  for (int y = 0; y + 1 < shown.height(); ++y) {
    for (int x = 0; x + 1 < 2 * (bitmap.width() - 80); ++x) {
      thick += shown.pixel(x, y) == Blue && shown.pixel(x + 1, y) == Blue && shown.pixel(x, y + 1) == Blue &&
               shown.pixel(x + 1, y + 1) == Blue;
    }
  }
  EXPECT_EQ(thick, 0) << "the trace left of the annotation stays one device pixel wide";
}

// The scales at ratio 2: the grid one device pixel wide at twice its
// logical place, the labels drawn at device resolution (their texts at the
// font's logical size, so as legible as at ratio 1), and the pointer read in
// logical pixels.
TEST_F(HiDpiWindow, ScalesAreDrawnAtDeviceResolution) {
  features->scales->Apply(ScalesOptions{true, false});
  ShowSpectrum(test::Flat(30));
  const QImage shown = Shown(Spec());
  ASSERT_EQ(shown.size(), 2 * Spec().size());
  // 500 Hz steps: 1 kHz at logical x 128, device x 256.
  const auto grey = [&](int x, int y) { return shown.pixel(x, y) != White && shown.pixel(x, y) != Blue; };
  for (const int y : {80, 120}) {
    EXPECT_TRUE(grey(256, y)) << y;
    EXPECT_FALSE(grey(255, y)) << y << ": one device pixel wide";
    EXPECT_FALSE(grey(257, y)) << y << ": one device pixel wide";
  }
  // Text in the bottom strip: dark pixels standing alone (strokes one device
  // pixel thin), not only in 2 x 2 blocks as an enlarged picture would.
  int lone = 0;
  for (int y = shown.height() - 28; y < shown.height() - 1; ++y) {
    for (int x = 1; x < shown.width() - 1; ++x) {
      const bool dark = qGray(shown.pixel(x, y)) < 128;
      if (dark && qGray(shown.pixel(x + 1, y)) >= 128 && qGray(shown.pixel(x - 1, y)) >= 128) ++lone;
    }
  }
  EXPECT_GT(lone, 20);

  MoveMouse(Spec(), QPoint(128, 30));
  EXPECT_TRUE(features->scales->Reading().startsWith("1000 Hz  ")) << features->scales->Reading().toStdString();
}

}  // namespace
}  // namespace tavri
