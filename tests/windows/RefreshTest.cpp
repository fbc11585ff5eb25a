// The refresh and the trace drawing, read back from the bitmaps' pixels.

#include <algorithm>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "display/TraceRenderer.h"

namespace tavri {
namespace {

using test::Blue;
using test::Flat;
using test::Green;
using test::Red;
using test::White;

// Points 1..PointCount run along row 4 from x = 1 to x = 6, then down column 6: i = 3 gives (3,
// 4), i = 8 gives (6, 6). Row 4 must stay white left of x = 1 and right of x = 6.
TEST(TraceRenderer, PolylineLeavesOutItsLastPoint) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.ResizeBitmap(20, 10);
  FillBackground(view, 20, 10);
  const QImage& bitmap = view.Bitmap();
  Polyline line{};
  for (int i = 1; i <= PointCount; ++i) {
    line[i] = {std::min(i, 6), i <= 6 ? 4 : 4 + (i - 6)};  // along row 4 to x 6, then straight down
  }
  DrawTracePolyline(view, line);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(bitmap.pixel(x, 4), x >= 1 && x <= 6 ? Blue : White) << x;
  }
  for (int y = 5; y < 10; ++y) {
    EXPECT_EQ(bitmap.pixel(6, y), Blue) << y;
  }
  EXPECT_EQ(bitmap.pixel(7, 5), White);
}

// Lines are drawn only to the height passed (8), so rows 8..11 of the 12-row bitmap stay white;
// green marks the first column (mark), red the second (space).
TEST(TraceRenderer, CursorLinesCoverTheFullHeightOnly) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.ResizeBitmap(30, 12);
  FillBackground(view, 30, 12);
  const QImage& bitmap = view.Bitmap();
  DrawCursorLines(view, 8, 5, 20);
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(bitmap.pixel(5, y), y < 8 ? Green : White) << y;
    EXPECT_EQ(bitmap.pixel(20, y), y < 8 ? Red : White) << y;
  }
  // Both cursors share column 9, and the pixel ends up red, so the space line is drawn after the
  // mark line.
  DrawCursorLines(view, 12, 9, 9);
  EXPECT_EQ(bitmap.pixel(9, 11), Red) << "space drawn over mark";
}

TEST(TraceRenderer, FarOutsidePointsAreClipped) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.ResizeBitmap(16, 16);
  FillBackground(view, 16, 16);
  const QImage& bitmap = view.Bitmap();
  Polyline wild{};  // steep strokes between y = -4e7 and 4e7, one column apart
  for (int i = 1; i <= PointCount; ++i) {
    // x = i % 40 - 10 runs over -10..29, so every column 0..15 gets strokes; each joins +4e7 and
    // -4e7, and so crosses row 8.
    wild[i] = {i % 40 - 10, (i % 2 == 0) ? -40000000 : 40000000};
  }
  DrawTracePolyline(view, wild);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(bitmap.pixel(x, 8), Blue) << x;
  }
}

TEST(TraceRenderer, CursorsAtOrBeyondTheWidthAreNotSeen) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.ResizeBitmap(16, 4);
  FillBackground(view, 16, 4);
  const QImage& bitmap = view.Bitmap();
  // Column 16 equals the width and 65535 lies far beyond it; neither may leave a pixel, and the
  // bitmap stays all white.
  DrawCursorLines(view, 4, 16, 65535);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(bitmap.pixel(x, y), White) << x << "," << y;
    }
  }
}

class Refresh : public Windows {};

TEST_F(Refresh, SpectrumDrawsTraceThenCursorsOnAWhiteImage) {
  form1.Specbutton->click();
  State().SpecPoints = Flat(30);
  // Prefilling with a non-white colour shows that the refresh clears the image to white before
  // drawing.
  form1.SpecDisplay->Bitmap().fill(qRgb(1, 2, 3));
  form1.Timer1Timer();

  const QImage& image = form1.SpecDisplay->Bitmap();
  const int height = form1.SpecDisplay->height();
  for (int x = 0; x < image.width(); ++x) {
    // Flat(30) puts the trace on row 30 from x = 1 to 510; the cursors at their starting places,
    // 50 and 100, are drawn over it.
    QRgb expected = (x >= 1 && x <= 510) ? Blue : White;
    if (x == 50) expected = Green;
    if (x == 100) expected = Red;
    EXPECT_EQ(image.pixel(x, 30), expected) << x;
  }
  for (int y = 0; y < height; ++y) {
    EXPECT_EQ(image.pixel(50, y), Green) << y;
    EXPECT_EQ(image.pixel(100, y), Red) << y;
    if (y != 30) {
      EXPECT_EQ(image.pixel(200, y), White) << y;
    }
  }
  EXPECT_FALSE(State().Busy);
  // The cursor strip is cleared in spectrum mode, so it reads white even at the mark's column.
  EXPECT_EQ(form1.CursorDisplay->Bitmap().pixel(50, 0), White) << "strip only cleared outside the sonagraph";
}

TEST_F(Refresh, TrackingRunsInSpectrumButNotInWaveform) {
  form1.Specbutton->click();
  form1.fskbutton->click();
  Bins peak{};
  const int flank[] = {50, 100, 150, 200, 150, 100, 50};
  // The bins 77..83 rise to 200 at bin 80 and fall symmetrically, giving a single clear peak to
  // track.
  for (int i = 0; i < 7; ++i) peak[77 + i] = flank[i];  // 200 at bin 80

  form1.WaveButton->click();
  State().Spectrum = peak;
  form1.Timer1Timer();
  // In waveform mode the tracking leaves the cursors at their starting places, 50 and 100.
  EXPECT_EQ(State().MarkPos, 50);
  EXPECT_EQ(State().SpacePos, 100);

  form1.Specbutton->click();
  State().Spectrum = peak;
  form1.Timer1Timer();
  // In spectrum mode the mark follows the peak: bin 80 times two pixels a bin gives x = 160, and
  // the space lands four pixels to its right.
  EXPECT_EQ(State().MarkPos, 160);  // bin 80 at two pixels per bin
  EXPECT_EQ(State().SpacePos, 164);
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("1250")) << "read-outs follow the tracked cursors";
  EXPECT_EQ(form1.SpecDisplay->Bitmap().pixel(160, 0), Green);
}

TEST_F(Refresh, WaveformDrawsTheWavePoints) {
  form1.WaveButton->click();
  State().WavePoints = Flat(12);
  State().SpecPoints = Flat(20);
  form1.Timer1Timer();
  const QImage& image = form1.SpecDisplay->Bitmap();
  EXPECT_EQ(image.pixel(300, 12), Blue);
  EXPECT_EQ(image.pixel(300, 20), White);
  EXPECT_EQ(image.pixel(50, 3), Green);
}

TEST_F(Refresh, SonagraphKeepsItsPictureAndPutsCursorsOnTheStrip) {
  form1.SonaButton->click();
  // Two refreshes in sweep write sonagraph rows 0 and 1 in grey 253 and leave SonaRow at 2; row 2
  // stays white.
  State().SpecPoints = Flat(form1.SpecDisplay->height() - 2);  // a silent spectrum: grey 253
  form1.Timer1Timer();
  form1.Timer1Timer();

  const QImage& image = form1.SpecDisplay->Bitmap();
  EXPECT_EQ(State().SonaRow, 2) << "sweep wrote rows 0 and 1";
  EXPECT_EQ(image.pixel(200, 0), qRgb(253, 253, 253));
  EXPECT_EQ(image.pixel(200, 1), qRgb(253, 253, 253));
  EXPECT_EQ(image.pixel(200, 2), White);
  EXPECT_NE(image.pixel(50, 5), Green) << "no cursor on the sonagraph itself";

  // In this mode the cursors go onto the separate strip, whose rows 0..9 are checked, rather than
  // onto the picture.
  const QImage& strip = form1.CursorDisplay->Bitmap();
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(strip.pixel(50, y), Green) << y;
    EXPECT_EQ(strip.pixel(100, y), Red) << y;
  }
}

TEST_F(Refresh, IntervalFollowsTheSpeedSliderWithoutStartingTheTimer) {
  form2.tbSpeed->SetPosition(250);
  form1.Timer1->SetInterval(999);
  // The refresh copies the slider's 250 into the timer's interval, replacing 999, and leaves the
  // timer disabled.
  form1.Timer1Timer();
  EXPECT_EQ(form1.Timer1->Interval(), 250);
  EXPECT_FALSE(form1.Timer1->Enabled());
}

}  // namespace
}  // namespace tavri
