// Drawing through an image control on a screen of ratio 1: the bitmap alone
// is drawn and shown, with no device-resolution image beside it.

#include <gtest/gtest.h>

#include <QPainter>

#include "display/TraceRenderer.h"
#include "platform/qt/ImageView.h"

namespace tavri {
namespace {

TEST(ImageViewDraw, AtRatio1OnlyTheBitmapIsDrawnAndShown) {
  ImageView view(nullptr, ImageView::Fit::TopLeft);
  view.resize(12, 6);
  ASSERT_EQ(view.devicePixelRatioF(), 1.0);
  view.ResizeBitmap(12, 6);
  FillBackground(view, 12, 6);
  DrawCursorLines(view, 6, 3, 7);
  EXPECT_EQ(view.DeviceImage(), nullptr);

  QImage bare(12, 6, QImage::Format_RGB32);  // white, green column 3, red column 7
  bare.fill(BackgroundColour);
  for (int y = 0; y < 6; ++y) {
    bare.setPixel(3, y, MarkColour.rgb());
    bare.setPixel(7, y, SpaceColour.rgb());
  }
  EXPECT_EQ(view.Bitmap(), bare) << "the pixels of the line rule on the bitmap itself";
  EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), bare);
}

TEST(ImageViewDraw, NothingIsDrawnOnAnEmptyBitmap) {
  ImageView view(nullptr, ImageView::Fit::Stretch);
  int calls = 0;
  view.Draw([&](QPainter&) { ++calls; });
  EXPECT_EQ(calls, 0);
  view.ResizeBitmap(2, 2);
  view.Draw([&](QPainter&) { ++calls; });
  EXPECT_EQ(calls, 1) << "once, on the bitmap";
}

}  // namespace
}  // namespace tavri
