// Repainting only what changed: after each drawing the screen shows exactly
// the bitmap, while a repaint covers only the drawings' places where the
// view can tell them, and the whole control where it cannot.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <functional>
#include <vector>

#include "display/TraceRenderer.h"
#include "platform/qt/ImageView.h"

namespace tavri {
namespace {

constexpr int Width = 640;
constexpr int Height = 80;

// A trace along the baseline, with a peak `top` rows high at column `at`.
std::vector<Point> Trace(int at, int top) {
  std::vector<Point> points;
  for (int x = 0; x < Width; ++x) points.push_back(Point{x, x == at ? Height - 2 - top : Height - 2});
  return points;
}

void Spectrum(ImageView& view, int peakAt, int mark) {
  FillBackground(view, Width, Height);
  const std::vector<Point> trace = Trace(peakAt, 60);
  DrawTracePoints(view, trace);
  DrawCursorLines(view, Height, static_cast<std::uint16_t>(mark), static_cast<std::uint16_t>(mark + 20));
}

// A trace jagged all along: a peak every 64 columns, each of another
// height.
void Jagged(ImageView& view) {
  FillBackground(view, Width, Height);
  std::vector<Point> points;
  for (int x = 0; x < Width; ++x) points.push_back(Point{x, x % 64 == 16 ? Height - 20 - x / 64 * 10 : Height - 2});
  DrawTracePoints(view, points);
}

struct Step {
  const char* what;
  std::function<void(ImageView&)> draw;
  // The whole control repainted, a small part of it, or the rectangle
  // around many small parts.
  enum { Whole, Small, Around } repainted;
};

TEST(ImageViewRepaint, TheScreenShowsTheBitmapAfterRepaintingOnlyWhatChanged) {
  const std::vector<Step> steps = {
      {"the first picture", [](ImageView& v) { Spectrum(v, 40, 10); }, Step::Whole},
      {"the peak and cursors moved", [](ImageView& v) { Spectrum(v, 120, 30); }, Step::Small},
      {"the same again", [](ImageView& v) { Spectrum(v, 120, 30); }, Step::Small},
      {"a drawing without bounds",
       [](ImageView& v) { v.Draw([](QPainter& painter) { painter.fillRect(50, 5, 30, 20, Qt::black); }); },
       Step::Whole},
      {"cleared and drawn after it", [](ImageView& v) { Spectrum(v, 70, 100); }, Step::Whole},
      {"the peak moved back", [](ImageView& v) { Spectrum(v, 40, 100); }, Step::Small},
      {"a jagged trace", Jagged, Step::Around},
      {"a peak after it", [](ImageView& v) { Spectrum(v, 40, 100); }, Step::Around},
      {"pixels written directly", [](ImageView& v) { v.Bitmap().setPixel(5, 5, qRgb(0, 0, 0)); }, Step::Whole},
      {"cleared again", [](ImageView& v) { Spectrum(v, 40, 100); }, Step::Whole},
      {"the bitmap resized",
       [](ImageView& v) {
         v.ResizeBitmap(Width, Height);
         v.ResizeBitmap(Width, Height - 1);
         v.ResizeBitmap(Width, Height);
         Spectrum(v, 40, 100);
       },
       Step::Whole},
  };
  ImageView view(nullptr, ImageView::Fit::Stretch);
  view.resize(Width, Height);
  view.ResizeBitmap(Width, Height);
  int painted = 0;  // pixels repainted, summed over the parts
  int parts = 0;    // each costs a pass of the overlay
  view.OnPaintOver = [&](QPainter& painter) {
    const QRect part = painter.clipBoundingRect().toAlignedRect();
    painted += part.width() * part.height();
    ++parts;
  };
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  for (const Step& step : steps) {
    QCoreApplication::processEvents();
    painted = 0;
    parts = 0;
    step.draw(view);
    view.Changed();
    QTRY_VERIFY(painted > 0);
    const QImage screen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(view.rect());
    EXPECT_EQ(screen, view.Bitmap()) << step.what;
    EXPECT_LE(parts, 8) << step.what;
    if (step.repainted == Step::Whole) {
      EXPECT_EQ(painted, Width * Height) << step.what;
    }
    if (step.repainted == Step::Small) {
      EXPECT_LT(painted, Width * Height / 3) << step.what;
    }
  }
}

}  // namespace
}  // namespace tavri
