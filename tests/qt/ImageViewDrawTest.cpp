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

  QImage bare(12, 6, QImage::Format_RGB32);
  FillBackground(bare, 12, 6);
  DrawCursorLines(bare, 6, 3, 7);
  EXPECT_EQ(view.Bitmap(), bare) << "the same pixels as on a bare bitmap";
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
