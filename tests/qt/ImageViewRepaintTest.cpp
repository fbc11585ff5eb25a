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

constexpr int Width = 320;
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

struct Step {
  const char* what;
  std::function<void(ImageView&)> draw;
  bool whole;  // the whole control repainted
};

TEST(ImageViewRepaint, TheScreenShowsTheBitmapAfterRepaintingOnlyWhatChanged) {
  const std::vector<Step> steps = {
      {"the first picture", [](ImageView& v) { Spectrum(v, 40, 10); }, true},
      {"the peak and cursors moved", [](ImageView& v) { Spectrum(v, 120, 30); }, false},
      {"the same again", [](ImageView& v) { Spectrum(v, 120, 30); }, false},
      {"a drawing without bounds",
       [](ImageView& v) { v.Draw([](QPainter& painter) { painter.fillRect(50, 5, 30, 20, Qt::black); }); }, true},
      {"cleared and drawn after it", [](ImageView& v) { Spectrum(v, 70, 100); }, true},
      {"the peak moved back", [](ImageView& v) { Spectrum(v, 40, 100); }, false},
      {"pixels written directly", [](ImageView& v) { v.Bitmap().setPixel(5, 5, qRgb(0, 0, 0)); }, true},
      {"cleared again", [](ImageView& v) { Spectrum(v, 40, 100); }, true},
      {"the bitmap resized",
       [](ImageView& v) {
         v.ResizeBitmap(Width, Height);
         v.ResizeBitmap(Width, Height - 1);
         v.ResizeBitmap(Width, Height);
         Spectrum(v, 40, 100);
       },
       true},
  };
  ImageView view(nullptr, ImageView::Fit::Stretch);
  view.resize(Width, Height);
  view.ResizeBitmap(Width, Height);
  int painted = 0;  // pixels repainted, summed over the parts
  view.OnPaintOver = [&painted](QPainter& painter) {
    const QRect part = painter.clipBoundingRect().toAlignedRect();
    painted += part.width() * part.height();
  };
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  for (const Step& step : steps) {
    QCoreApplication::processEvents();
    painted = 0;
    step.draw(view);
    view.Changed();
    QTRY_VERIFY(painted > 0);
    const QImage screen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(view.rect());
    EXPECT_EQ(screen, view.Bitmap()) << step.what;
    if (step.whole) {
      EXPECT_EQ(painted, Width * Height) << step.what;
    } else {
      EXPECT_LT(painted, Width * Height / 3) << step.what;
    }
  }
}

}  // namespace
}  // namespace tavri
