// The bitmap behind an image control: resizing keeps the shared part and
// whitens the rest.

#include <gtest/gtest.h>

#include "platform/qt/ImageView.h"

namespace tavri {
namespace {

TEST(ImageView, ResizeKeepsTheOverlapAndWhitensTheRest) {
  ImageView view(nullptr, ImageView::Fit::Stretch);
  view.ResizeBitmap(4, 3);
  view.Bitmap().fill(qRgb(200, 0, 0));
  view.ResizeBitmap(6, 2);
  const QImage& bitmap = view.Bitmap();
  ASSERT_EQ(bitmap.size(), QSize(6, 2));
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(bitmap.pixel(x, y), x < 4 ? qRgb(200, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
    }
  }
  view.ResizeBitmap(-3, 5);
  EXPECT_EQ(view.Bitmap().width(), 0);
}

}  // namespace
}  // namespace tavri
